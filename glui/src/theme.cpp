// The panel's light theme: the style every panel context starts with and
// the colour its window is cleared to.
#include "theme.h"

namespace glui_detail {

void apply_theme(ImGuiStyle& style)
{
    ImGui::StyleColorsLight(&style);
    style.WindowPadding = ImVec2(12, 12); // the margin around the controls
    style.FramePadding = ImVec2(10, 5);
    style.ItemSpacing = ImVec2(8, 8);
    style.ItemInnerSpacing = ImVec2(6, 6);
    style.FrameRounding = 3;
    style.FrameBorderSize = 1; // light frames vanish on a light background without it
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
}

ImVec4 background_colour()
{
    ImGuiStyle style;
    ImGui::StyleColorsLight(&style);
    return style.Colors[ImGuiCol_WindowBg];
}

} // namespace glui_detail
