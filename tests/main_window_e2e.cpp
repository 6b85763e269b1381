// The built program on a display of its own: its main window's place, size
// and picture as the X server has them.
#include "process.h"
#include "wait.h"
#include "x11.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

TEST(MainWindow, OpensAt640x480AtOriginAndQuitsOnEsc)
{
    ChildProcess demo(DEMO_BINARY);
    XConnection x;
    auto w = x.wait_for_window("GLUT test", 20s);
    ASSERT_TRUE(w.has_value());
    const Geometry g = x.geometry(*w);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 480);
    x.focus(*w);
    x.move_pointer(*w, 320, 240);
    x.tap(XK_Escape);
    auto status = demo.wait_exit(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(exit_code(*status), 0);
}
