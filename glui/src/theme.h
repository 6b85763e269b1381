// The panel's look: a light Dear ImGui style with room around the controls,
// the few sizes the controls use, and how GLUT's keys fill ImGui's key
// table. Internal to the library.
#pragma once

#include <imgui.h>

namespace glui_detail {

constexpr float MIN_BUTTON_WIDTH = 120.0F; // buttons are at least this wide, pixels
constexpr float FIELD_WIDTH = 64.0F;       // a spinner's text field, pixels

// The panel's single ImGui window: it fills the GLUT window and never moves.
constexpr ImGuiWindowFlags PANEL_WINDOW_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                                ImGuiWindowFlags_NoSavedSettings |
                                                ImGuiWindowFlags_NoBringToFrontOnFocus;

// ImGui's key table as the panel fills it: characters keep their own code,
// GLUT's special keys (arrows, Page Up, ...) sit above them at this offset.
constexpr int SPECIAL_KEY_BASE = 256;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = '\t';
constexpr int KEY_ENTER = 13; // GLUT's code for Return and keypad Enter
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = ' ';
constexpr int KEY_DELETE = 127;

void apply_theme(ImGuiStyle& style); // the light style, on each new context
void configure_io(ImGuiIO& io);      // no files, keyboard navigation, GLUT's key codes
ImVec4 background_colour();          // what the panel clears its window to

} // namespace glui_detail
