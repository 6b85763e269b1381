// Where the panel's scale comes from: GLUI_SCALE first, then the desktop's
// Xft.dpi resource on GLUT's own X connection, else 1; and the few sizes
// that Dear ImGui's style does not scale by itself.
#include "scale.h"

#include <GL/glx.h>
#include <X11/Xresource.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Xft.dpi as GNOME, KDE, Xfce or xrdb put it into the RESOURCE_MANAGER
// property, which Xlib hands over with the connection.
static std::optional<double> xft_dpi(Display* display)
{
    const char* resources = display != nullptr ? XResourceManagerString(display) : nullptr;
    if (resources == nullptr) {
        return std::nullopt;
    }
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (db == nullptr) {
        return std::nullopt;
    }
    char* type = nullptr;
    XrmValue value{};
    std::optional<double> dpi;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) != 0 && value.addr != nullptr &&
        type != nullptr && std::strcmp(type, "String") == 0) {
        dpi = parse_number(value.addr);
    }
    XrmDestroyDatabase(db);
    return dpi;
}

float desktop_scale(Display* display)
{
    if (const char* env = std::getenv("GLUI_SCALE")) {
        if (const auto s = parse_scale(env)) {
            return *s;
        }
        std::fprintf(stderr, "glui: GLUI_SCALE=%s ignored: not a number from %g to %g\n", env, MIN_SCALE,
                     MAX_SCALE);
    }
    if (const auto dpi = xft_dpi(display)) {
        if (const auto s = in_range(*dpi / BASE_DPI)) {
            return *s;
        }
        std::fprintf(stderr, "glui: Xft.dpi %g ignored: not a scale from %g to %g\n", *dpi, MIN_SCALE,
                     MAX_SCALE);
    }
    return 1.0F;
}

float current_display_scale()
{
    return desktop_scale(glXGetCurrentDisplay());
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
