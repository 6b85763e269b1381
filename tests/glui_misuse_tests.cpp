// Misuse of the panel library's calls: each is reported in one line on
// stderr naming the call, the call does what it can, and the program (and
// the panel) carry on.
#include "panel_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What `call` wrote to stderr, read back from a file that stood in for it.
std::string stderr_of(const std::function<void()>& call)
{
    std::fflush(stderr);
    char path[] = "/tmp/glui_misuse_XXXXXX";
    const int file = mkstemp(path);
    const int saved = dup(2);
    if (file < 0 || saved < 0) {
        ADD_FAILURE() << "no file to stand in for stderr";
        return {};
    }
    dup2(file, 2);
    call();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    char buffer[512];
    lseek(file, 0, SEEK_SET);
    for (ssize_t n = 0; (n = read(file, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(file);
    unlink(path);
    return text;
}

} // namespace

class MisuseTest : public PanelTest {};

TEST_F(MisuseTest, EachMisuseIsOneLineOnStderrNamingTheCallAndTheCallDoesWhatItCan)
{
    build_demo_panel();
    int untouched = 42;
    const int radio_before = radio->get_int_val();
    GLUI_Spinner* float_spinner = nullptr;
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* names;          // in the message
        std::function<void()> then; // what the call still did, or did not do
    };
    const std::vector<Case> cases = {
        {"a spinner of an unsupported type",
         [&] {
             float_spinner = panel->add_spinner("Float", 3 /* GLUI_SPINNER_FLOAT elsewhere */, &untouched);
         },
         "add_spinner(\"Float\", data type 3)",
         [&] {
             ASSERT_NE(float_spinner, nullptr);
             EXPECT_EQ(float_spinner->get_int_val(), 0);
             float_spinner->set_int_val(7);
             EXPECT_EQ(untouched, 42); // its live variable was not taken for an int
         }},
        {"a radio button for no group",
         [&] { EXPECT_EQ(panel->add_radiobutton_to_group(nullptr, "Lost"), nullptr); },
         "add_radiobutton_to_group(null, \"Lost\")", [] {}},
        {"a radio value naming no button", [&] { radio->set_int_val(5); }, "GLUI_RadioGroup::set_int_val(5)",
         [&] { EXPECT_EQ(radio->get_int_val(), radio_before); }},
        {"an unknown limit type", [&] { spinner->set_int_limits(0, 3, 9); },
         "GLUI_Spinner::set_int_limits(0, 3, 9)",
         [&] {
             spinner->set_int_val(10);
             EXPECT_EQ(spinner->get_int_val(), 3); // clamped
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = stderr_of(c.call);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(out.rfind(std::string("glui (") + program_invocation_short_name + "): ", 0), 0U) << out;
        EXPECT_NE(out.find(c.names), std::string::npos) << out;
        c.then();
    }
    // The panel still answers.
    show();
    EXPECT_TRUE(click_exit_and_wait());
}

TEST_F(MisuseTest, ProperCallsSayNothing)
{
    const std::string out = stderr_of([&] {
        build_demo_panel();
        radio->set_int_val(1);
        spinner->set_int_limits(0, 10, GLUI_LIMIT_WRAP);
        panel->add_spinner("Plain", GLUI_SPINNER_INT, nullptr);
    });
    EXPECT_EQ(out, "");
}
