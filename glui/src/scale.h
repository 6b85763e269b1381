// How large the panel is drawn: the desktop's scale factor, from GLUI_SCALE
// or the X resource Xft.dpi, and the pixel sizes of the controls at that
// scale. Internal to the library.
#pragma once

#include <imgui.h>

#include <optional>
#include <string>

namespace glui_detail {

constexpr float MIN_SCALE = 0.5F;
constexpr float MAX_SCALE = 4.0F;
constexpr double BASE_DPI = 96.0;     // the resolution at which the panel is drawn at scale 1
constexpr float BASE_FONT_PX = 13.0F; // text height at scale 1, pixels

// A scale written as text ("1.5"), if it is a plain decimal number (digits,
// optionally a point and digits, blanks around ignored) within
// [MIN_SCALE, MAX_SCALE].
std::optional<float> parse_scale(const char* text);

// The first that holds: GLUI_SCALE as a valid scale, the Xft.dpi
// resource's text (the same form) divided by BASE_DPI, else 1. Any other
// value of either is ignored with a line on stderr, quoted and cut short.
float desktop_scale(const std::optional<std::string>& xft_dpi);

// The same for the X connection of the current GLX context, which is the
// one GLUT opened (so -display is respected).
float current_display_scale();

// ImGui's ScaleAllSizes, and the frame borders it leaves at one pixel.
void scale_style(ImGuiStyle& style, float scale);

} // namespace glui_detail
