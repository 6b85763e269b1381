// The panel's look: a light Dear ImGui style with room around the controls,
// and the few sizes the controls use. Internal to the library.
#pragma once

#include <imgui.h>

namespace glui_detail {

constexpr float MIN_BUTTON_WIDTH = 120.0F; // buttons are at least this wide, pixels
constexpr float FIELD_WIDTH = 64.0F;       // a spinner's text field, pixels

// The panel's single ImGui window: it fills the GLUT window and never moves.
constexpr const char* PANEL_WINDOW_NAME = "panel";
constexpr ImGuiWindowFlags PANEL_WINDOW_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                                ImGuiWindowFlags_NoSavedSettings |
                                                ImGuiWindowFlags_NoBringToFrontOnFocus;

void apply_theme(ImGuiStyle& style); // the light style, on each new context
ImVec4 background_colour();          // what the panel clears its window to

} // namespace glui_detail
