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

// Fonts: one atlas, owned by the shown context, serves the measuring one
// too. From 1.92 an atlas follows the frames of the context that owns it,
// and another context may use it only once that has run one:
// `share_fonts_of` runs an empty frame in `owner` for it (before 1.92, nothing).
// Then the set-up of a context that is never drawn; and loading an atlas's
// fonts now, so a file that cannot be used is known at once (false then).
void share_fonts_of(ImGuiContext* owner);
void configure_undrawn(ImGuiIO& io);
bool load_fonts(ImFontAtlas& atlas);

// What an atlas no longer needs: the font files' bytes once its glyphs are
// rasterised, and its pixels once they are in the window's texture. Before
// 1.92 all glyphs are made at once, so both go; from 1.92 glyphs are made as
// text needs them, from the file and into those pixels, so both stay.
void release_font_sources(ImFontAtlas& atlas);
void release_font_pixels(ImFontAtlas& atlas);

// Has a font of the atlas hold only the characters of `ranges` (ImGui's
// pairs, zero-ended, kept as long as the font) rather than Latin-1. Before
// 1.92 the atlas makes every glyph of its ranges when it is built; from
// 1.92 it makes a glyph when text first needs it, so nothing needs saying.
void hold_chars(ImFontConfig& config, const ImWchar* ranges);

// Has the atlas rasterise with FreeType, which reports a damaged font where
// ImGui's stb_truetype can crash on one, into a texture no larger than the
// panel's glyphs need to begin with; before any font is added.
void use_freetype(ImFontAtlas& atlas);

// The height FreeType's rasteriser in the atlas sizes a face to for a font
// of `pixels`, so a face can be checked at the size it will be drawn (until
// 1.92 the builder drops the fraction).
float rasterised_pixel_height(float pixels);

} // namespace glui_detail
