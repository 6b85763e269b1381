// Where the panel's scale comes from: GLUI_SCALE first, then the desktop's
// Xft.dpi resource on GLUT's own X connection, else 1; and the few sizes
// that Dear ImGui's style does not scale by itself.
#include "scale.h"
#include "message.h"

#include "x_display.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace glui_detail {

static std::optional<double> parse_number(const char* text)
{
    if (text == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text) {
        return std::nullopt;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (*end != '\0' || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

static std::optional<float> in_range(std::optional<double> v)
{
    if (!v || *v < MIN_SCALE || *v > MAX_SCALE) {
        return std::nullopt;
    }
    return static_cast<float>(*v);
}

std::optional<float> parse_scale(const char* text)
{
    return in_range(parse_number(text));
}

float desktop_scale(const std::optional<std::string>& xft_dpi)
{
    if (const char* env = std::getenv("GLUI_SCALE")) {
        if (const auto s = parse_scale(env)) {
            return *s;
        }
        say("GLUI_SCALE=%s ignored: not a number from %g to %g", env, MIN_SCALE, MAX_SCALE);
    }
    if (const auto dpi = xft_dpi ? parse_number(xft_dpi->c_str()) : std::nullopt) {
        if (const auto s = in_range(*dpi / BASE_DPI)) {
            return *s;
        }
        say("Xft.dpi %g ignored: not a scale from %g to %g", *dpi, MIN_SCALE, MAX_SCALE);
    }
    return 1.0F;
}

float current_display_scale()
{
    return desktop_scale(xft_dpi_resource());
}

void scale_style(ImGuiStyle& style, float scale)
{
    style.ScaleAllSizes(scale);
    style.FrameBorderSize = std::max(1.0F, std::floor(style.FrameBorderSize * scale));
}

float scaled(float px)
{
    return px * ImGui::GetFontSize() / BASE_FONT_PX;
}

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
