// The panel window of the built program is never seen at another size than
// its own: X reports it created and mapped at the size that fits its
// controls, with no resize after, however slowly its font loads.
#include "demo.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct Size {
    int width = 0;
    int height = 0;
};

// Every size X reports for the windows made on the root, in order, and the
// size each had when it was mapped. The root's substructure is watched
// before the program starts, so nothing is missed.
class SizeLog {
  public:
    SizeLog() : root(DefaultRootWindow(x.display()))
    {
        XSelectInput(x.display(), root, SubstructureNotifyMask);
        XSync(x.display(), False);
    }
    void read()
    {
        while (XPending(x.display()) > 0) {
            XEvent e;
            XNextEvent(x.display(), &e);
            if (e.type == CreateNotify) {
                sizes[e.xcreatewindow.window].push_back({e.xcreatewindow.width, e.xcreatewindow.height});
            } else if (e.type == ConfigureNotify) {
                sizes[e.xconfigure.window].push_back({e.xconfigure.width, e.xconfigure.height});
            } else if (e.type == MapNotify && !sizes[e.xmap.window].empty()) {
                at_map.emplace(e.xmap.window, sizes[e.xmap.window].back());
            }
        }
    }
    XConnection x;
    Window root;
    std::map<Window, std::vector<Size>> sizes;
    std::map<Window, Size> at_map;
};

TEST(PanelOpen, IsMappedAtItsFittedSizeAndStaysThere)
{
    SizeLog log;
    Demo demo;
    ASSERT_TRUE(demo.wait_until_shown());
    ASSERT_TRUE(demo.wait_for_panel());
    const Box fitted = demo.x.geometry(demo.panel_window);
    log.read();
    ASSERT_EQ(log.at_map.count(demo.panel_window), 1U) << "the panel's mapping was not seen";
    const Size mapped = log.at_map[demo.panel_window];
    EXPECT_EQ(mapped.width, fitted.width());
    EXPECT_EQ(mapped.height, fitted.height());
    for (const Size& s : log.sizes[demo.panel_window]) {
        EXPECT_EQ(s.width, fitted.width()) << "the panel was once " << s.width << "x" << s.height;
        EXPECT_EQ(s.height, fitted.height()) << "the panel was once " << s.width << "x" << s.height;
    }
    demo.tap_main(XK_Escape);
    EXPECT_TRUE(demo.process.wait_exit(CHANGE_DEADLINE).has_value());
}

} // namespace
