// The panel's font: fontconfig offers the desktop's sans-serif faces, each
// is read once and checked with FreeType (font_check) before the same bytes
// go to Dear ImGui's atlas, which FreeType rasterises at the scaled size.
// Anything missing or unfit leads to the next face, then to ImGui's
// built-in font, so no font keeps the panel from opening.
#include "fonts.h"
#include "message.h"

#include "font_check.h"
#include "imgui_compat.h"
#include "memory.h"
#include "scale.h"

#include <fontconfig/fontconfig.h>

#include <GL/glui_printable.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sys/resource.h>

namespace glui_detail {

// Under a memory limit (ulimit -v) fontconfig writes "out of memory" on
// stderr for every allocation that fails, hundreds of lines in a run; its
// calls are made with C's stderr stream on /dev/null then, and the panel
// goes on to the next face or to the built-in font, or the program's own
// one line says that memory ran out. Descriptor 2 stays as it is, for the
// program's word should a library crash meanwhile. Without a limit
// fontconfig's words are left alone.
class QuietUnderMemoryLimit {
  public:
    QuietUnderMemoryLimit()
    {
        struct rlimit limit = {};
        if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            quiet = std::fopen("/dev/null", "we");
        }
        if (quiet != nullptr) {
            saved = stderr;
            stderr = quiet;
        }
    }
    ~QuietUnderMemoryLimit()
    {
        if (quiet != nullptr) {
            stderr = saved;
            std::fclose(quiet);
        }
    }
    QuietUnderMemoryLimit(const QuietUnderMemoryLimit&) = delete;
    QuietUnderMemoryLimit& operator=(const QuietUnderMemoryLimit&) = delete;

  private:
    std::FILE* quiet = nullptr; // /dev/null, while it stands for stderr
    std::FILE* saved = nullptr;
};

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

// `font`, a face with the configuration's rules for fonts applied, handed
// to `take` if it is a kind FreeType scales and names its file.
static bool offer(FcPattern* font, const std::function<bool(const FontFile&)>& take)
{
    FcChar8* file = nullptr;
    int index = 0;
    if (font == nullptr || !scalable_kind(font) ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return false;
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return take(FontFile{reinterpret_cast<char*>(file), index});
}

bool take_sans_font(const std::function<bool(const FontFile&)>& take)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) {
        return false;
    }
    {
        QuietUnderMemoryLimit quiet; // the configuration and the fonts are loaded here
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
    }
    FcResult result = FcResultNoMatch;
    // The best face alone first: it is nearly always fit, and ranking every
    // face the desktop has costs more than the match.
    FcPattern* best = nullptr;
    {
        QuietUnderMemoryLimit quiet;
        best = FcFontMatch(nullptr, pattern, &result);
    }
    bool taken = offer(best, take);
    if (best != nullptr) {
        FcPatternDestroy(best);
    }
    FcFontSet* fonts = nullptr;
    if (!taken) {
        QuietUnderMemoryLimit quiet;
        // Untrimmed: the next best may be the same family, or add no characters.
        fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    }
    for (int i = 0; fonts != nullptr && i < fonts->nfont && !taken; ++i) {
        FcPattern* font = nullptr;
        {
            QuietUnderMemoryLimit quiet;
            // As FcFontMatch would give it, the configuration's rules for fonts applied.
            font = FcFontRenderPrepare(nullptr, pattern, fonts->fonts[i]);
        }
        taken = offer(font, take);
        if (font != nullptr) {
            FcPatternDestroy(font);
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    return taken;
}

namespace {

// The faces passed over, each said on one line once what came of it is
// known: the next one tried, or the font used in the end. A file is tried
// once, however many of fontconfig's entries name it.
class PassedOver {
  public:
    explicit PassedOver(bool quiet) : quiet(quiet) {}

    bool seen(const FontFile& file) const { return tried.count(file.path) != 0; }
    void tried_file(const FontFile& file) { tried.insert(file.path); }

    void refused(const FontFile& file, const std::string& why)
    {
        said_then("trying the next");
        last = "font " + glui_quoted(file.path, GLUI_MOST_PATH_CHARS) + " not used: " + why;
    }

    void used(const std::string& what)
    {
        said_then("using " + what);
        if (!quiet && last.empty() && what == BUILT_IN) {
            say("no readable sans-serif font from fontconfig; using the built-in font");
        }
    }

    static constexpr const char* BUILT_IN = "the built-in font";

  private:
    void said_then(const std::string& then)
    {
        if (!quiet && !last.empty()) {
            say("%s; %s", last.c_str(), then.c_str());
        }
    }

    bool quiet;
    std::string last; // the line of the last face refused, not said yet
    std::set<std::string> tried;
};

} // namespace

// What the atlas holds: what the check has loaded.
static const ImWchar PANEL_CHARS[] = {FIRST_PANEL_CHAR, LAST_PANEL_CHAR, 0};

// Face `file` into the atlas if it passes the check and Dear ImGui loads it;
// otherwise the atlas is left empty and `why` says what was wrong.
static bool add_checked_font(ImFontAtlas& atlas, const FontFile& file, float size, std::string* why)
{
    std::optional<FontBytes> bytes = read_checked_font(file.path, file.index, size, why);
    if (!bytes) {
        return false;
    }
    ImFontConfig config;
    config.FontNo = file.index;
    config.FontDataOwnedByAtlas = true; // the atlas frees the bytes with ImGui's allocator
    hold_chars(config, PANEL_CHARS);
    unsigned char* data = bytes->data.release();
    if (atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes->size), size, &config) != nullptr &&
        load_fonts(atlas)) {
        release_font_sources(atlas);
        return true;
    }
    atlas.Clear(); // frees the bytes too
    use_freetype(atlas);
    *why = "not loaded by Dear ImGui";
    return false;
}

bool build_fonts(ImFontAtlas& atlas, float scale, bool quiet)
{
    const float size = BASE_FONT_PX * scale;
    use_freetype(atlas);
    // The panel shows X's own pointer, never one drawn by ImGui, so its atlas
    // leaves out ImGui's pointer shapes (at scale 1, a fifth of it).
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    PassedOver passed_over(quiet);
    // Every face fontconfig offers, until one will do: a broken family
    // must not hide a good face further down.
    const bool found = take_sans_font([&](const FontFile& file) {
        if (passed_over.seen(file)) {
            return false;
        }
        passed_over.tried_file(file);
        std::string why;
        if (add_checked_font(atlas, file, size, &why)) {
            passed_over.used(glui_quoted(file.path, GLUI_MOST_PATH_CHARS));
            return true;
        }
        passed_over.refused(file, why);
        return false;
    });
    if (found) {
        return true;
    }
    passed_over.used(PassedOver::BUILT_IN);
    ImFontConfig config;
    config.SizePixels = size;
    hold_chars(config, PANEL_CHARS);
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
    // A program may have had fontconfig read its configuration on a thread
    // of its own (the demo does, while GLUT starts), into that thread's
    // malloc arena, which the panel's own allocations never draw on again.
    give_back_freed_memory();
}

} // namespace glui_detail
