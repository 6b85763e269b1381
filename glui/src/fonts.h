// The panel's text face: a scalable sans-serif font found through
// fontconfig and rasterised into Dear ImGui's font atlas at the panel's
// scale, or ImGui's built-in font when there is none. Internal to the library.
#pragma once

#include <imgui.h>

#include <string>

namespace glui_detail {

// The file of the face fontconfig picks for "sans-serif" and its index in
// the file, when it is one that ImGui's rasteriser reads (TrueType or
// OpenType); an empty path otherwise.
struct FontFile {
    std::string path;
    int index = 0;
};
FontFile find_sans_font();

// Fills `atlas` with one font, BASE_FONT_PX × scale pixels tall, and builds
// it: the found face if it loads, else ImGui's built-in one at that size.
// Never fails. Returns true when the found face is the one in use. Unless
// `quiet`, a fall-back to the built-in font is said on stderr.
bool build_fonts(ImFontAtlas& atlas, float scale, bool quiet = false);

} // namespace glui_detail
