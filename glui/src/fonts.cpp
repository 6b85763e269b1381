// The panel's font: fontconfig offers the desktop's sans-serif faces, each
// is read once and checked with FreeType (font_check) before the same bytes
// go to Dear ImGui's atlas, which FreeType rasterises at the scaled size.
// Anything missing or unfit leads to the next face, then to ImGui's
// built-in font, so no font keeps the panel from opening.
#include "fonts.h"
#include "message.h"

#include "font_check.h"
#include "imgui_compat.h"
#include "scale.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace glui_detail {

// Faces tried before the built-in font, best match first (the list is not
// trimmed to those that add characters: the next best may be the same family).
constexpr int MAX_CANDIDATES = 4;

// A face FreeType scales: ImGui's atlas has no use for bitmap strikes.
static bool scalable_kind(FcPattern* font)
{
    FcChar8* format = nullptr;
    FcBool scalable = FcFalse;
    return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
           (std::strcmp(reinterpret_cast<char*>(format), "TrueType") == 0 ||
            std::strcmp(reinterpret_cast<char*>(format), "CFF") == 0) &&
           FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcTrue;
}

std::vector<FontFile> sans_font_candidates()
{
    std::vector<FontFile> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) {
        return found;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts != nullptr && i < fonts->nfont && static_cast<int>(found.size()) < MAX_CANDIDATES;
         ++i) {
        // As FcFontMatch would give it, the configuration's rules for fonts applied.
        FcPattern* font = FcFontRenderPrepare(nullptr, pattern, fonts->fonts[i]);
        FcChar8* file = nullptr;
        int index = 0;
        if (font != nullptr && scalable_kind(font) &&
            FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            found.push_back(FontFile{reinterpret_cast<char*>(file), index});
        }
        if (font != nullptr) {
            FcPatternDestroy(font);
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    return found;
}

bool build_fonts(ImFontAtlas& atlas, float scale, bool quiet)
{
    const float size = BASE_FONT_PX * scale;
    use_freetype(atlas);
    std::string passed_over; // the last candidate refused, said once what came of it is known
    for (const FontFile& file : sans_font_candidates()) {
        std::string why;
        std::optional<FontBytes> bytes = read_checked_font(file.path, file.index, size, &why);
        if (bytes) {
            ImFontConfig config;
            config.FontNo = file.index;
            config.FontDataOwnedByAtlas = true; // the atlas frees the bytes with ImGui's allocator
            unsigned char* data = bytes->data.release();
            if (atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes->size), size, &config) != nullptr &&
                load_fonts(atlas)) {
                release_font_sources(atlas);
                if (!quiet && !passed_over.empty()) {
                    say("%s; using %s", passed_over.c_str(), file.path.c_str());
                }
                return true;
            }
            atlas.Clear(); // frees the bytes too
            why = "not loaded by Dear ImGui";
        }
        if (!quiet && !passed_over.empty()) {
            say("%s; trying the next", passed_over.c_str());
        }
        passed_over = "font " + file.path + " not used: " + why;
        use_freetype(atlas);
    }
    if (!quiet) {
        if (passed_over.empty()) {
            say("no readable sans-serif font from fontconfig; using the built-in font");
        } else {
            say("%s; using the built-in font", passed_over.c_str());
        }
    }
    ImFontConfig config;
    config.SizePixels = size;
    atlas.AddFontDefault(&config);
    load_fonts(atlas);
    release_font_sources(atlas);
    return false;
}

void release_font_finder()
{
    // Every pattern and font set of the search is destroyed by now, as
    // FcFini requires.
    FcFini();
}

} // namespace glui_detail
