// The main window drawn by the program's own start-up at several panel
// scales, each in a forked process of its own (GLUT starts once per
// process): its place, size and pixels are those of the run at scale 1.
#include "program.h"
#include "redraw.h"
#include "scene.h"

#include <GL/freeglut.h>
#include <GL/glui.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Drawn {
    std::array<int, 6> sizes{};          // main window x, y, width, height; panel width, height
    std::vector<unsigned char> start_3d; // the start-up picture
    std::vector<unsigned char> view_2d;  // the same scene in the 2D view
};

// The main window's pixels as bytes, red, green and blue each, to send
// through a pipe.
std::vector<unsigned char> main_window_bytes()
{
    std::vector<unsigned char> bytes;
    for (const Rgb& p : read_main_window().pixels) {
        bytes.insert(bytes.end(), {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                   static_cast<unsigned char>(p.b)});
    }
    return bytes;
}

bool write_all(int fd, const void* data, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w <= 0) {
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool read_all(int fd, void* data, size_t n)
{
    auto* p = static_cast<unsigned char*>(data);
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r <= 0) {
            return false;
        }
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

bool send_picture(int fd, const std::vector<unsigned char>& rgb)
{
    const size_t n = rgb.size();
    return write_all(fd, &n, sizeof n) && write_all(fd, rgb.data(), n);
}

bool receive_picture(int fd, std::vector<unsigned char>* rgb)
{
    size_t n = 0;
    if (!read_all(fd, &n, sizeof n)) {
        return false;
    }
    rgb->resize(n);
    return read_all(fd, rgb->data(), n);
}

// In the forked child: the program's start-up at `scale`, the scene as it
// starts but stopped, drawn in both views.
[[noreturn]] void draw_in_child(const char* scale, int fd)
{
    setenv("GLUI_SCALE", scale, 1);
    start_program();
    reset_scene();
    Drawn d;
    draw_frame();
    d.start_3d = main_window_bytes();
    view_radio->set_int_val(0);
    draw_frame();
    d.view_2d = main_window_bytes();
    glutSetWindow(main_window);
    d.sizes[0] = glutGet(GLUT_WINDOW_X);
    d.sizes[1] = glutGet(GLUT_WINDOW_Y);
    d.sizes[2] = glutGet(GLUT_WINDOW_WIDTH);
    d.sizes[3] = glutGet(GLUT_WINDOW_HEIGHT);
    glutSetWindow(panel->get_glut_window_id());
    d.sizes[4] = glutGet(GLUT_WINDOW_WIDTH);
    d.sizes[5] = glutGet(GLUT_WINDOW_HEIGHT);
    const bool sent = write_all(fd, d.sizes.data(), sizeof d.sizes) && send_picture(fd, d.start_3d) &&
                      send_picture(fd, d.view_2d);
    // No exit handlers: GLUT's and the test runner's belong to the parent.
    _exit(sent ? 0 : 1);
}

testing::AssertionResult drawn_at(const char* scale, Drawn* out)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return testing::AssertionFailure() << "pipe failed";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        draw_in_child(scale, fds[1]);
    }
    close(fds[1]);
    const bool got = read_all(fds[0], out->sizes.data(), sizeof out->sizes) &&
                     receive_picture(fds[0], &out->start_3d) && receive_picture(fds[0], &out->view_2d);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return testing::AssertionFailure() << "the run at scale " << scale << " did not finish its pictures";
    }
    return testing::AssertionSuccess();
}

class MainPictureAtScale : public testing::TestWithParam<const char*> {};

TEST_P(MainPictureAtScale, IsThePictureAtScaleOne)
{
    Drawn base;
    Drawn scaled;
    ASSERT_TRUE(drawn_at("1", &base));
    ASSERT_TRUE(drawn_at(GetParam(), &scaled));
    const double scale = std::atof(GetParam());
    // The panel did follow the scale (its size rounds differently per part).
    EXPECT_NEAR(scaled.sizes[4], base.sizes[4] * scale, base.sizes[4] * scale * 0.1);
    EXPECT_NEAR(scaled.sizes[5], base.sizes[5] * scale, base.sizes[5] * scale * 0.1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scaled.sizes[i], base.sizes[i]) << "main window x, y, width, height: item " << i;
    }
    // A picture of something: the yellow teapot is in it.
    int yellow = 0;
    for (size_t i = 0; i + 2 < base.start_3d.size(); i += 3) {
        yellow += base.start_3d[i] == 255 && base.start_3d[i + 1] == 255 && base.start_3d[i + 2] == 0 ? 1 : 0;
    }
    ASSERT_GT(yellow, 0);
    EXPECT_TRUE(scaled.start_3d == base.start_3d) << "the start-up picture differs";
    EXPECT_TRUE(scaled.view_2d == base.view_2d) << "the 2D picture differs";
}

INSTANTIATE_TEST_SUITE_P(Scales, MainPictureAtScale, testing::Values("1.5", "2", "3"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = std::string("x") + info.param;
                             for (char& c : name) {
                                 c = c == '.' ? '_' : c;
                             }
                             return name;
                         });

} // namespace
