// The panel's text face: a scalable sans-serif font found through
// fontconfig and rasterised by FreeType into Dear ImGui's font atlas at the
// panel's scale, or ImGui's built-in font when there is none. Internal to the library.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>

namespace glui_detail {

// A face fontconfig offers for "sans-serif": its file and its index there.
struct FontFile {
    std::string path;
    int index = 0;
};

// Hands each face fontconfig offers for "sans-serif", best first, of the
// kinds FreeType scales (TrueType or OpenType), to `take` until it takes
// one (returns true); true then, false if none was taken.
bool take_sans_font(const std::function<bool(const FontFile&)>& take);

// Fills `atlas` with one font, BASE_FONT_PX × scale pixels tall, and builds
// it: the first face offered that font_check finds fit, else ImGui's
// built-in one at that size. Never fails. Returns true when a face offered
// is in use. Unless `quiet`, each file passed over is said on stderr, once,
// on one line naming it, and so is a fall-back to the built-in font.
bool build_fonts(ImFontAtlas& atlas, float scale, bool quiet = false);

// Ends fontconfig's use in the process: its configuration and caches, some
// hundreds of KiB, serve no purpose once the atlas is built. A later search
// (another panel's) loads them afresh. The memory freed goes back to the
// system, whichever thread had allocated it.
void release_font_finder();

} // namespace glui_detail
