// The built program with a damaged or hostile font first for sans-serif:
// each damage is made in a copy of DejaVu Sans, and the panel must open at
// its size with readable text (each damaged file refused on one printable
// line naming it, then the next face or the built-in font used, or the face
// drawn where FreeType copes) and Exit end it with 0.
#include "scaled_panel.h"
#include "shell.h"
#include "truetype_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string GOOD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; // fonts-dejavu-core
const std::string BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string MONO_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr int TEXT_INSET = 3;   // a button's border and a little of its fill
constexpr double MIN_TEXT = 4;  // pixels of ink height that make text, at scale 1
constexpr double MAX_TEXT = 20; // and more than a line of the panel's 13-pixel text

constexpr uint16_t COMPOSITE = 0xFFFF;    // numberOfContours of a composite glyph (-1)
constexpr uint16_t XY_WORD_ARGS = 0x0003; // ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES, no more components
constexpr size_t COMPOSITE_BYTES = 18;    // header, flags, glyph index, two word offsets

// Turns `glyph` into a composite whose one component is `part`.
void make_composite(TrueTypeFont& f, uint16_t glyph, uint16_t part)
{
    ASSERT_GE(f.glyph_length(glyph), COMPOSITE_BYTES);
    const size_t at = f.glyph_at(glyph);
    f.set_u16(at, COMPOSITE); // the bounding box after it stays
    f.set_u16(at + 10, XY_WORD_ARGS);
    f.set_u16(at + 12, part);
    f.set_u32(at + 14, 0);
}

void composite_of_itself(TrueTypeFont& f)
{
    make_composite(f, f.glyph_of(U'S'), f.glyph_of(U'S'));
}

// The last character the panel can show, and one beyond what it shows: the
// one must be checked and the other never loaded.
void tilde_composite_of_itself(TrueTypeFont& f)
{
    make_composite(f, f.glyph_of(U'~'), f.glyph_of(U'~'));
}

void eacute_composite_of_itself(TrueTypeFont& f)
{
    make_composite(f, f.glyph_of(U'\u00E9'), f.glyph_of(U'\u00E9'));
}

void composites_of_each_other(TrueTypeFont& f)
{
    make_composite(f, f.glyph_of(U'S'), f.glyph_of(U't'));
    make_composite(f, f.glyph_of(U't'), f.glyph_of(U'S'));
}

// FreeType drops the subtables and makes a character map from the glyphs' names.
void cmap_past_the_end(TrueTypeFont& f)
{
    const size_t cmap = f.table("cmap");
    for (size_t i = 0; i < f.u16(cmap + 2); ++i) {
        f.set_u32(cmap + 4 + i * 8 + 4, static_cast<uint32_t>(f.bytes.size() + 1000 * i));
    }
}

void loca_format_flipped(TrueTypeFont& f)
{
    const size_t format = f.table("head") + 50;
    f.set_u16(format, f.u16(format) == 0 ? 1 : 0);
}

void loca_out_of_range(TrueTypeFont& f)
{
    for (char32_t c : U"Start") {
        if (c != 0) {
            f.set_u32(f.loca_entry(f.glyph_of(c)), 0x7FFFFFF0); // DejaVu's loca is long
        }
    }
}

// FreeType falls back on OS/2's Windows metrics, which in DejaVu Sans
// are those of hhea.
void typo_ascent_descent_zero(TrueTypeFont& f)
{
    f.set_u32(f.table("hhea") + 4, 0);  // ascender, descender
    f.set_u32(f.table("OS/2") + 68, 0); // sTypoAscender, sTypoDescender
}

void every_ascent_descent_zero(TrueTypeFont& f)
{
    typo_ascent_descent_zero(f);
    f.set_u32(f.table("OS/2") + 74, 0); // usWinAscent, usWinDescent
}

// Line metrics of a face a fraction of its glyphs' height: the atlas sizes
// a face by its ascent and descent, so its glyphs come out many lines tall.
std::function<void(TrueTypeFont&)> ascender_only(uint16_t ascender)
{
    return [ascender](TrueTypeFont& f) {
        for (size_t at : {f.table("hhea") + 4, f.table("OS/2") + 68, f.table("OS/2") + 74}) {
            f.set_u16(at, ascender); // hhea's, then OS/2's typographic and Windows ascender
            f.set_u16(at + 2, 0);    // and the descender after each
        }
    };
}

void advances_30000(TrueTypeFont& f)
{
    const size_t hmtx = f.table("hmtx");
    for (size_t i = 0; i < f.u16(f.table("hhea") + 34); ++i) { // numberOfHMetrics
        f.set_u16(hmtx + 4 * i, 30000);
    }
    f.set_u16(f.table("hhea") + 10, 30000); // advanceWidthMax
}

void units_per_em_16(TrueTypeFont& f)
{
    f.set_u16(f.table("head") + 18, 16);
}

// A glyph of no contours: the letter is there in the character map, and draws nothing.
void without_a(TrueTypeFont& f)
{
    f.set_u16(f.glyph_at(f.glyph_of(U'A')), 0);
}

// Made before fontconfig reads it, so that it lists the copy as an oblique style.
void oblique(TrueTypeFont& f)
{
    const size_t fs_selection = f.table("OS/2") + 62;
    f.set_u16(fs_selection,
              static_cast<uint16_t>((f.u16(fs_selection) | 0x0001) & ~0x0040)); // ITALIC, not REGULAR
    const size_t mac_style = f.table("head") + 44;
    f.set_u16(mac_style, static_cast<uint16_t>(f.u16(mac_style) | 0x0002));
}

void no_hmtx(TrueTypeFont& f)
{
    f.rename_table("hmtx", "xmtx");
}

void no_hhea(TrueTypeFont& f)
{
    f.rename_table("hhea", "xhea");
}

struct FontCase {
    const char* name;
    std::function<void(TrueTypeFont&)> edit; // damage to the copy before fontconfig caches it
    size_t truncate_to;                      // then cut to this many bytes (0: not cut)
    bool fifo;                               // or replaced by a FIFO of the same name
    const char* face_index;                  // a fonts.conf rule's index for the face, or null
    bool refused;                            // the program says it passes over the file
    bool bold_first = false;         // the damaged copy is of DejaVu Sans Bold, which fonts.conf asks for
                                     // first, and an intact DejaVu Sans is the next choice
    int scale = 1;                   // GLUI_SCALE
    const char* file_name = nullptr; // of the damaged copy, if not DejaVu's own
    bool whole_family = false;       // damaged in four styles of DejaVu Sans, which fonts.conf
                                     // prefers, with an intact DejaVu Sans Mono after them
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << c.name;
}

// A fonts.conf whose one font directory is `fonts`, cached in `cache`;
// with rules for the face's index, for a bold face and for DejaVu Sans
// before other families, when asked.
std::string fonts_conf(const std::string& fonts, const std::string& cache, const char* face_index, bool bold,
                       bool prefer_family)
{
    std::string conf = "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + fonts + "</dir>\n<cachedir>" + cache +
                       "</cachedir>\n";
    if (prefer_family) {
        // Strong, as a user's choice of family is: every style of it before any other family.
        conf += "<match target=\"pattern\"><edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
                "<string>DejaVu Sans</string></edit></match>\n";
    }
    if (face_index != nullptr) {
        conf += std::string("<match target=\"font\"><edit name=\"index\" mode=\"assign\"><int>") +
                face_index + "</int></edit></match>\n";
    }
    if (bold) {
        conf += "<match target=\"pattern\"><edit name=\"weight\" "
                "mode=\"assign\"><const>bold</const></edit></match>\n";
    }
    return conf + "</fontconfig>\n";
}

// A font file to put in the test's font directory: a copy of `source`,
// changed by `before_cache` as fontconfig will know it and then damaged.
struct FontFile {
    std::string source;
    std::string name;
    std::function<void(TrueTypeFont&)> before_cache;
    bool damaged;
};

std::vector<FontFile> files_of(const FontCase& c)
{
    if (c.whole_family) {
        return {{GOOD_FONT, "DejaVuSans.ttf", nullptr, true},
                {BOLD_FONT, "DejaVuSans-Bold.ttf", nullptr, true},
                {GOOD_FONT, "DejaVuSans-Oblique.ttf", oblique, true},
                {BOLD_FONT, "DejaVuSans-BoldOblique.ttf", oblique, true},
                {MONO_FONT, "DejaVuSansMono.ttf", nullptr, false}};
    }
    if (c.bold_first) {
        return {{BOLD_FONT, "DejaVuSans-Bold.ttf", nullptr, true},
                {GOOD_FONT, "DejaVuSans.ttf", nullptr, false}};
    }
    return {{GOOD_FONT, c.file_name != nullptr ? c.file_name : "DejaVuSans.ttf", nullptr, true}};
}

// A path as a message must show it: every byte but printable ASCII a '?'.
std::string printed(const std::string& path)
{
    std::string p;
    for (char ch : path) {
        const auto u = static_cast<unsigned char>(ch);
        p += u >= 0x20 && u < 0x7F ? ch : '?';
    }
    return p;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', from)) {
        lines.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    if (from < text.size()) {
        lines.push_back(text.substr(from)); // not ended by a newline
    }
    return lines;
}

// What the program said of the fonts: one printable line for each damaged
// file, in fontconfig's order, naming it; the last saying what is used.
void expect_refusals(const std::string& said, const std::vector<std::string>& refused,
                     const std::string& used)
{
    for (char ch : said) {
        const auto u = static_cast<unsigned char>(ch);
        EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u < 0x7F))
            << "byte " << static_cast<int>(u) << " is not printable: " << said;
    }
    EXPECT_TRUE(said.empty() || said.back() == '\n') << "the last line is not ended: " << said;
    const std::vector<std::string> lines = lines_of(said);
    ASSERT_EQ(lines.size(), refused.size()) << "one line for each damaged file: " << said;
    std::vector<std::string> named;
    named.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string start = "glui (teapot-demo): font \"";
        const std::string then = i + 1 < lines.size() ? "; trying the next" : "; using " + used;
        const size_t name_end = line.find("\" not used: ");
        ASSERT_TRUE(line.rfind(start, 0) == 0 && name_end != std::string::npos) << line;
        EXPECT_TRUE(line.size() > then.size() &&
                    line.compare(line.size() - then.size(), then.size(), then) == 0)
            << line;
        named.push_back(line.substr(start.size(), name_end - start.size()));
    }
    std::vector<std::string> expected;
    expected.reserve(refused.size());
    for (const std::string& path : refused) {
        expected.push_back(printed(path));
    }
    std::sort(named.begin(), named.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);
}

class DamagedFont : public testing::TestWithParam<FontCase> {
  protected:
    ScratchDir scratch{"font-test"};
};

TEST_P(DamagedFont, PanelOpensWithTextAndExitEndsIt)
{
    const FontCase& c = GetParam();
    const std::filesystem::path fonts = scratch.path() / "fonts";
    std::filesystem::create_directories(fonts);
    std::vector<std::string> damaged;
    std::string intact;
    for (const FontFile& file : files_of(c)) {
        TrueTypeFont f = TrueTypeFont::read(file.source);
        if (file.before_cache) {
            file.before_cache(f);
        }
        f.write((fonts / file.name).string());
        (file.damaged ? damaged.emplace_back() : intact) = (fonts / file.name).string();
    }
    const std::string conf = (scratch.path() / "fonts.conf").string();
    std::ofstream(conf) << fonts_conf(fonts.string(), (scratch.path() / "cache").string(), c.face_index,
                                      c.bold_first, c.whole_family);
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    ASSERT_EQ(run_shell("fc-cache " + fonts.string()).status, 0) << "fc-cache failed (package fontconfig)";
    // Damaged once cached: fontconfig, which opens each font with FreeType
    // as it scans, would leave out some of them, and a file can change after
    // the scan anyway. The directory's time stays, so the cache stays valid.
    for (const std::string& font : damaged) {
        if (c.edit) {
            TrueTypeFont f = TrueTypeFont::read(font);
            c.edit(f);
            f.write(font);
        }
        if (c.truncate_to != 0) {
            ASSERT_EQ(truncate(font.c_str(), static_cast<off_t>(c.truncate_to)), 0);
        }
        if (c.fifo) {
            // With the directory's time put back, fontconfig keeps its cache and
            // still offers the file.
            struct stat dir = {};
            ASSERT_EQ(stat(fonts.c_str(), &dir), 0);
            ASSERT_EQ(unlink(font.c_str()), 0);
            ASSERT_EQ(mkfifo(font.c_str(), 0600), 0);
            const struct timespec times[2] = {dir.st_atim, dir.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, fonts.c_str(), times, 0), 0);
        }
    }
    const std::string err = (scratch.path() / "run.stderr").string();
    std::unique_ptr<Demo> demo;
    {
        const std::vector<std::string> args = with_x_resources("");
        const std::string scale = std::to_string(c.scale);
        set_scale_variable(c.scale != 1 ? scale.c_str() : nullptr);
        StderrToFile to(err);
        demo = std::make_unique<Demo>(args);
    }
    set_scale_variable(nullptr);
    unsetenv("FONTCONFIG_FILE");
    ASSERT_TRUE(demo->wait_until_shown());
    ASSERT_TRUE(wait_for_scaled_panel(*demo, c.scale));
    EXPECT_TRUE(sized_for_scale(demo->x.geometry(demo->panel_window), demo->layout.read(), c.scale));
    const double text = text_height(demo->panel_picture(), demo->controls.start_stop, TEXT_INSET * c.scale);
    EXPECT_GT(text, MIN_TEXT * c.scale) << "no text on Start / Stop";
    EXPECT_LT(text, MAX_TEXT * c.scale) << "giant text on Start / Stop";
    // Read before the end: the sanitizers report at exit on the same stream.
    const std::string said = read_text_file(err);
    if (c.refused) {
        expect_refusals(said, damaged, intact.empty() ? "the built-in font" : "\"" + intact + "\"");
    } else {
        EXPECT_EQ(said, "");
    }
    demo->click_panel(demo->controls.exit);
    const auto status = demo->process.wait_exit(CHANGE_DEADLINE);
    ASSERT_TRUE(status.has_value()) << "Exit did not end the program";
    EXPECT_EQ(exit_code(*status), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFont,
    testing::Values(
        FontCase{"intact", nullptr, 0, false, nullptr, false},
        FontCase{"composite_of_itself", composite_of_itself, 0, false, nullptr, true},
        FontCase{"composites_of_each_other", composites_of_each_other, 0, false, nullptr, true},
        FontCase{"tilde_composite_of_itself", tilde_composite_of_itself, 0, false, nullptr, true},
        FontCase{"eacute_composite_of_itself", eacute_composite_of_itself, 0, false, nullptr, false},
        FontCase{"cmap_past_the_end", cmap_past_the_end, 0, false, nullptr, false},
        FontCase{"loca_format_flipped", loca_format_flipped, 0, false, nullptr, true},
        FontCase{"loca_out_of_range", loca_out_of_range, 0, false, nullptr, true},
        FontCase{"truncated_1000", nullptr, 1000, false, nullptr, true},
        FontCase{"truncated_4096", nullptr, 4096, false, nullptr, true},
        FontCase{"truncated_65536", nullptr, 65536, false, nullptr, true},
        FontCase{"face_index_7", nullptr, 0, false, "7", true},
        FontCase{"face_index_minus_5", nullptr, 0, false, "-5", true},
        FontCase{"typo_ascent_descent_zero", typo_ascent_descent_zero, 0, false, nullptr, false},
        FontCase{"every_ascent_descent_zero", every_ascent_descent_zero, 0, false, nullptr, true},
        FontCase{"no_hmtx", no_hmtx, 0, false, nullptr, true},
        FontCase{"no_hhea", no_hhea, 0, false, nullptr, true},
        FontCase{"fifo", nullptr, 0, true, nullptr, true},
        FontCase{"next_face_used", composite_of_itself, 0, false, nullptr, true, true},
        FontCase{"intact_at_3x", nullptr, 0, false, nullptr, false, false, 3},
        FontCase{"ascender_20", ascender_only(20), 0, false, nullptr, true},
        FontCase{"ascender_30", ascender_only(30), 0, false, nullptr, true},
        FontCase{"ascender_50", ascender_only(50), 0, false, nullptr, true},
        FontCase{"ascender_100", ascender_only(100), 0, false, nullptr, true},
        FontCase{"ascender_200", ascender_only(200), 0, false, nullptr, true},
        FontCase{"ascender_100_at_3x", ascender_only(100), 0, false, nullptr, true, false, 3},
        FontCase{"ascender_20_next_face_used", ascender_only(20), 0, false, nullptr, true, true},
        FontCase{"advances_30000", advances_30000, 0, false, nullptr, true},
        FontCase{"units_per_em_16", units_per_em_16, 0, false, nullptr, true},
        FontCase{"whole_family_without_a", without_a, 0, false, nullptr, true, false, 1, nullptr, true},
        FontCase{"name_with_newline_and_escape", ascender_only(20), 0, false, nullptr, true, false, 1,
                 "Deja\nVu\x1b[31mSans.ttf"}),
    [](const testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

} // namespace
