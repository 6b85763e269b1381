// Where the panel's scale comes from: GLUI_SCALE first, then the desktop's
// Xft.dpi resource on GLUT's own X connection, else 1; and the few sizes
// that Dear ImGui's style does not scale by itself. Drawing is elsewhere.
#include "scale.h"
#include "message.h"

#include "x_display.h"

#include <GL/glui_printable.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace glui_detail {

// The one form a setting from the environment may take: digits, optionally
// a point and more digits, blanks around ignored (spaces, tabs, line ends:
// desktop tools and X resource files leave them after Xft.dpi, and a
// desktop's scale should not be lost for one). No sign, exponent, hex, inf
// or nan, which strtod alone would take.
static std::optional<double> parse_number(const char* text)
{
    if (text == nullptr) {
        return std::nullopt;
    }
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = text;
    while (blank(*p)) {
        ++p;
    }
    const char* number = p;
    while (digit(*p)) {
        ++p;
    }
    if (p == number) {
        return std::nullopt;
    }
    if (*p == '.') {
        const char* fraction = ++p;
        while (digit(*p)) {
            ++p;
        }
        if (p == fraction) {
            return std::nullopt;
        }
    }
    while (blank(*p)) {
        ++p;
    }
    if (*p != '\0') {
        return std::nullopt;
    }
    return std::strtod(number, nullptr); // digits only: a huge one is HUGE_VAL, out of range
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
        say("GLUI_SCALE=%s ignored: not a number from %g to %g", glui_quoted(env).c_str(), MIN_SCALE,
            MAX_SCALE);
    }
    if (xft_dpi) {
        const std::optional<double> dpi = parse_number(xft_dpi->c_str());
        if (const auto s = in_range(dpi ? std::optional<double>(*dpi / BASE_DPI) : std::nullopt)) {
            return *s;
        }
        say("Xft.dpi %s ignored: not a number from %g to %g", glui_quoted(*xft_dpi).c_str(),
            MIN_SCALE * BASE_DPI, MAX_SCALE * BASE_DPI);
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

} // namespace glui_detail
