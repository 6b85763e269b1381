// The built program with a damaged or hostile font as the only sans-serif
// face fontconfig knows: each damage is made in a copy of DejaVu Sans, and
// the panel must open with readable text (the damaged face refused with one
// line naming the file, or drawn where FreeType copes) and Exit end it with 0.
#include "scaled_panel.h"
#include "shell.h"
#include "truetype_edit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string GOOD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; // fonts-dejavu-core
const std::string BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int TEXT_INSET = 3;  // a button's border and a little of its fill
constexpr double MIN_TEXT = 4; // pixels of ink height that make text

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
    bool bold_first = false; // the damaged copy is of DejaVu Sans Bold, which fonts.conf asks for
                             // first, and an intact DejaVu Sans is the next choice
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << c.name;
}

// A fonts.conf whose one font directory is `fonts`, cached in `cache`;
// with rules for the face's index and for a bold face, when asked.
std::string fonts_conf(const std::string& fonts, const std::string& cache, const char* face_index, bool bold)
{
    std::string conf = "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + fonts + "</dir>\n<cachedir>" + cache +
                       "</cachedir>\n";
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

class DamagedFont : public testing::TestWithParam<FontCase> {
  protected:
    ScratchDir scratch{"font-test"};
};

TEST_P(DamagedFont, PanelOpensWithTextAndExitEndsIt)
{
    const FontCase& c = GetParam();
    const std::filesystem::path fonts = scratch.path() / "fonts";
    std::filesystem::create_directories(fonts);
    const std::string font = (fonts / (c.bold_first ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).string();
    const std::string next = (fonts / "DejaVuSans.ttf").string();
    TrueTypeFont f = TrueTypeFont::read(c.bold_first ? BOLD_FONT : GOOD_FONT);
    f.write(font);
    if (c.bold_first) {
        std::filesystem::copy_file(GOOD_FONT, next);
    }
    const std::string conf = (scratch.path() / "fonts.conf").string();
    std::ofstream(conf) << fonts_conf(fonts.string(), (scratch.path() / "cache").string(), c.face_index,
                                      c.bold_first);
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    ASSERT_EQ(run_shell("fc-cache " + fonts.string()).status, 0) << "fc-cache failed (package fontconfig)";
    // Damaged once cached: fontconfig, which opens each font with FreeType
    // as it scans, would leave out some of them, and a file can change after
    // the scan anyway. The directory's time stays, so the cache stays valid.
    if (c.edit) {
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
    const std::string err = (scratch.path() / "run.stderr").string();
    std::unique_ptr<Demo> demo;
    {
        const std::vector<std::string> args = with_x_resources("");
        set_scale_variable(nullptr);
        StderrToFile to(err);
        demo = std::make_unique<Demo>(args);
    }
    unsetenv("FONTCONFIG_FILE");
    ASSERT_TRUE(demo->wait_until_shown());
    ASSERT_TRUE(wait_for_scaled_panel(*demo, 1));
    EXPECT_GT(text_height(demo->panel_picture(), demo->controls.start_stop, TEXT_INSET), MIN_TEXT)
        << "no text on Start / Stop";
    // Read before the end: the sanitizers report at exit on the same stream.
    const std::string said = read_text_file(err);
    if (c.refused) {
        const std::string start = "glui (teapot-demo): font " + font + " not used: ";
        const std::string end = c.bold_first ? "; using " + next + "\n" : "; using the built-in font\n";
        EXPECT_EQ(said.rfind(start, 0), 0U) << said;
        EXPECT_TRUE(said.size() > end.size() && said.compare(said.size() - end.size(), end.size(), end) == 0)
            << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "more than one line: " << said;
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
    testing::Values(FontCase{"intact", nullptr, 0, false, nullptr, false},
                    FontCase{"composite_of_itself", composite_of_itself, 0, false, nullptr, true},
                    FontCase{"composites_of_each_other", composites_of_each_other, 0, false, nullptr, true},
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
                    FontCase{"next_face_used", composite_of_itself, 0, false, nullptr, true, true}),
    [](const testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

} // namespace
