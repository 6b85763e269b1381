// The panel's text face: a scalable sans-serif font found through
// fontconfig and rasterised by FreeType into Dear ImGui's font atlas at the
// panel's scale, or ImGui's built-in font when there is none. Internal to the library.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

namespace glui_detail {

// A face fontconfig offers for "sans-serif": its file and its index there.
struct FontFile {
    std::string path;
    int index = 0;
};

// The first few faces fontconfig offers for "sans-serif", best first, of
// the kinds FreeType scales (TrueType or OpenType); empty if there are none.
std::vector<FontFile> sans_font_candidates();

// Fills `atlas` with one font, BASE_FONT_PX × scale pixels tall, and builds
// it: the first candidate that FreeType finds fit, else ImGui's built-in
// one at that size. Never fails. Returns true when a candidate is in use.
// Unless `quiet`, each candidate passed over is said on stderr, naming the
// file, and so is a fall-back to the built-in font.
bool build_fonts(ImFontAtlas& atlas, float scale, bool quiet = false);

// Ends fontconfig's use in the process: its configuration and caches, some
// hundreds of KiB, serve no purpose once the atlas is built. A later search
// (another panel's) loads them afresh.
void release_font_finder();

} // namespace glui_detail
