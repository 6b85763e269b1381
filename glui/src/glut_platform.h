// The panels' side of GLUT: the one registry of panels, the callbacks GLUT
// calls for their windows, the timers they set, and the translation of
// GLUT's keys and buttons into Dear ImGui's terms. Internal to the library.
#pragma once

#include <imgui.h>

class GLUI;

namespace glui_detail {

class Panel;

// The registry. A panel is registered by the GLUI that owns it, once its
// window exists; the first registration installs the exit handler that
// closes every panel before freeglut tears down the program's windows.
void register_panel(const GLUI* owner, Panel* panel);
void forget_panel(const Panel* panel); // when it is destroyed; timers already set for it run out
Panel* panel_of_window(int window);    // null for windows that are no panel
Panel* panel_of(const GLUI* owner);    // null once it is gone

// GLUT's callbacks on the current (new) panel window; each one hands its
// event, translated into ImGui's terms (InputEvent), to the panel of the
// window GLUT made current for it.
void register_callbacks();

// A GLUT timer for a panel, `ms` from now: Panel::timer(which) runs then,
// with the panel's window current, unless the panel is gone by then.
enum class PanelTimer { arrow_repeat, held_check, drain };
void start_timer(unsigned ms, const Panel* panel, PanelTimer which);

// ImGui's key table as the panel fills it: characters keep their own code,
// GLUT's special keys (arrows, Page Up, ...) sit above them at this offset.
constexpr int SPECIAL_KEY_BASE = 256;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = '\t';
constexpr int KEY_ENTER = 13; // GLUT's code for Return and keypad Enter
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = ' ';
constexpr int KEY_DELETE = 127;

void map_glut_keys(ImGuiIO& io); // io.KeyMap: ImGui's named keys as the codes above

} // namespace glui_detail
