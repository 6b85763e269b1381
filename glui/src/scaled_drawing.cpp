// Lines drawn over Dear ImGui's own so that they grow with the panel's scale.
#include "scaled_drawing.h"

#include "scale.h"

#include <imgui.h>

#include <cmath>

namespace glui_detail {

void scaled_separator()
{
    ImGui::Separator();
    const float thickness = std::floor(scaled(1.0F));
    if (thickness > 1.0F) {
        // Over ImGui's own line, which has already taken its place in the layout.
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddRectFilled(min, ImVec2(max.x, min.y + thickness),
                                                  ImGui::GetColorU32(ImGuiCol_Separator));
    }
}

} // namespace glui_detail
