// The panel's layout: the sizes of its controls at scale 1 and the one
// Dear ImGui window it is drawn in, with that window's flags. How it looks
// is theme.h. Internal to the library.
#pragma once

#include <imgui.h>

namespace glui_detail {

constexpr float MIN_BUTTON_WIDTH = 120.0F; // buttons are at least this wide, pixels
constexpr float FIELD_WIDTH = 64.0F;       // a spinner's text field, pixels

// The text these sizes are drawn for, at BASE_FONT_PX (scale.h): a label of
// this many letters and digits of the face's average width spans no more
// than a button's least width, and this many of its widest digit no more
// than the field. A face wider than that is not used (font_check), so no
// label stretches the panel past its design.
constexpr int BUTTON_LABEL_CHARS = 12; // "Start / Stop"
constexpr int FIELD_CHARS = 5;

// The panel's single ImGui window: it fills the GLUT window and never moves.
constexpr const char* PANEL_WINDOW_NAME = "panel";
constexpr ImGuiWindowFlags PANEL_WINDOW_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                                ImGuiWindowFlags_NoSavedSettings |
                                                ImGuiWindowFlags_NoBringToFrontOnFocus;

} // namespace glui_detail
