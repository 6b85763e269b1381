// The few places where Dear ImGui's releases differ for this library:
// feeding input (the event calls of newer releases, the io arrays of 1.86),
// a colour's name and the font atlas and its FreeType rasteriser. The one file that knows which
// release it is built against is imgui_compat.cpp.
#pragma once

#include "input_event.h"

#include <imgui.h>

namespace glui_detail {

void configure_input(ImGuiIO& io); // once per context: how its input is fed

// Input for the next frame of the current context.
void feed_key(ImGuiIO& io, Key key, bool down);
void feed_modifiers(ImGuiIO& io, bool shift, bool ctrl, bool alt);
void feed_mouse_pos(ImGuiIO& io, float x, float y);
void feed_mouse_off(ImGuiIO& io); // the pointer is on no control
void feed_mouse_button(ImGuiIO& io, int button, bool down);
void feed_mouse_wheel(ImGuiIO& io, float steps);

ImU32 focus_colour(); // the keyboard focus rectangle, in the current style

// Fonts: whether two contexts may share one atlas that the first owns (from
// 1.92 an atlas follows the frames of its own context, which the panel's
// measuring context runs before the shown one has any); the set-up of a
// context that is never drawn; and loading an atlas's fonts now, so a file
// that cannot be used is known at once (false then).
bool contexts_share_fonts();
void configure_undrawn(ImGuiIO& io);
bool load_fonts(ImFontAtlas& atlas);

// Has the atlas rasterise with FreeType, which reports a damaged font where
// ImGui's stb_truetype can crash on one; before any font is added.
void use_freetype(ImFontAtlas& atlas);

// The height FreeType's rasteriser in the atlas sizes a face to for a font
// of `pixels`, so a face can be checked at the size it will be drawn (until
// 1.92 the builder drops the fraction).
float rasterised_pixel_height(float pixels);

} // namespace glui_detail
