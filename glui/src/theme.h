// The panel's look: a light Dear ImGui style with room around the controls,
// and the colour its window is cleared to. Sizes and the window's flags are
// layout.h. Internal to the library.
#pragma once

#include <imgui.h>

namespace glui_detail {

void apply_theme(ImGuiStyle& style); // the light style, on each new context
ImVec4 background_colour();          // what the panel clears its window to

} // namespace glui_detail
