// The panel's font: fontconfig picks the desktop's sans-serif face, and
// Dear ImGui's own stb_truetype rasterises it at the scaled size, once, at
// start-up. Anything missing or unreadable falls back to ImGui's built-in
// font, so no font problem keeps the panel from opening.
#include "fonts.h"
#include "message.h"

#include "imgui_compat.h"
#include "scale.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace glui_detail {

FontFile find_sans_font()
{
    FontFile found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) {
        return found;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return found;
    }
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    int index = 0;
    // Bitmap and Type 1 faces are no use to stb_truetype.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
        (std::strcmp(reinterpret_cast<char*>(format), "TrueType") == 0 ||
         std::strcmp(reinterpret_cast<char*>(format), "CFF") == 0)) {
        found.path = reinterpret_cast<char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
            found.index = index;
        }
    }
    FcPatternDestroy(match);
    return found;
}

// Whether the file can be read and opens like a TrueType or OpenType font
// (or a collection of them). ImGui asserts on a file it cannot load, so
// that is checked first.
static bool looks_like_font(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<char, 4> tag{};
    if (!in.read(tag.data(), tag.size())) {
        return false;
    }
    static constexpr std::array<std::array<char, 4>, 4> TAGS{{
        {'\0', '\1', '\0', '\0'}, // TrueType
        {'t', 'r', 'u', 'e'},     // TrueType, older Apple tag
        {'O', 'T', 'T', 'O'},     // OpenType with CFF outlines
        {'t', 't', 'c', 'f'},     // a collection
    }};
    for (const auto& t : TAGS) {
        if (tag == t) {
            return true;
        }
    }
    return false;
}

bool build_fonts(ImFontAtlas& atlas, float scale, bool quiet)
{
    const float size = BASE_FONT_PX * scale;
    const FontFile file = find_sans_font();
    if (!file.path.empty() && looks_like_font(file.path)) {
        ImFontConfig config;
        config.FontNo = file.index;
        if (atlas.AddFontFromFileTTF(file.path.c_str(), size, &config) != nullptr && load_fonts(atlas)) {
            return true;
        }
        atlas.Clear(); // a damaged file: start again with the built-in font
    }
    if (!quiet) {
        say("no readable sans-serif font from fontconfig; using the built-in font");
    }
    ImFontConfig config;
    config.SizePixels = size;
    atlas.AddFontDefault(&config);
    load_fonts(atlas);
    return false;
}

} // namespace glui_detail
