// Reading a font file without blocking and asking FreeType, the rasteriser
// the panel's atlas uses, whether the face opens and loads every glyph the
// atlas may rasterise, sized and measured as the atlas's builder will size
// it, and whether its text fits the line and the controls it is drawn in.
#include "font_check.h"

#include "imgui_compat.h"
#include "layout.h"
#include "memory.h"
#include "scale.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glui_detail {

constexpr off_t MAX_FONT_BYTES = 64L * 1024 * 1024; // larger than any text face; ImGui counts in int
constexpr FT_Long FACE_INDEX_MASK = 0xFFFF;         // fontconfig keeps a named instance above it

// ImGui's builder until 1.92 renders each glyph into buffers of 256 KiB, 4
// bytes a pixel, and writes a larger glyph on past its buffer's end.
constexpr long BUILDER_GLYPH_BYTES = 256L * 1024;
constexpr long BUILDER_PIXEL_BYTES = 4;

// How far a glyph may reach, in lines: the face's ascent plus descent at the
// size drawn, which is what the builder sizes the face by (not its em). Ink
// half a line above or below the line runs into a control's padding, not its
// neighbour. The faces of fonts-dejavu and URW's base 35, at every scale,
// stay inside (at most 0.43 lines beyond, 1.3 wide, 1.25 of advance, 0.6 off
// their place, letters 0.55 tall); a face whose line metrics or advances are
// off by a factor passes none of it.
constexpr double MOST_INK_BEYOND_LINE = 0.5;
constexpr double MOST_INK_WIDTH = 2.0;
constexpr double MOST_ADVANCE = 2.0;
constexpr double MOST_OVERHANG = 1.0;  // ink left of the pen or right of the advance
constexpr double LEAST_LETTERS = 0.25; // the tallest letter or digit: below it, text is unreadable
constexpr double LARGEST_LINE = BASE_FONT_PX * MAX_SCALE + 2; // each end rounded up
static_assert(MOST_INK_WIDTH * LARGEST_LINE * (1 + 2 * MOST_INK_BEYOND_LINE) * LARGEST_LINE *
                      BUILDER_PIXEL_BYTES <=
                  BUILDER_GLYPH_BYTES,
              "a glyph that fits its line at the largest scale fits the builder's buffer");

void ImGuiFree::operator()(unsigned char* p) const
{
    ImGui::MemFree(p);
}

static std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

static std::string printed(const char* format, ...)
{
    char text[160];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// FreeType's answer, with memory running out taken for what it is rather
// than for a damaged font.
static FT_Error checked(FT_Error error)
{
    if (error == FT_Err_Out_Of_Memory) {
        out_of_memory("FreeType", 0);
    }
    return error;
}

// The whole file, or nothing and why. O_NONBLOCK so that opening a FIFO or
// a device returns at once; fstat then says what it is.
static std::optional<FontBytes> read_file(const std::string& path, std::string* why)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *why = std::string("cannot be opened: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st = {};
    std::optional<FontBytes> bytes;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = "not a regular file";
    } else if (st.st_size <= 0 || st.st_size > MAX_FONT_BYTES) {
        *why = printed("has an unlikely size of %ld bytes", static_cast<long>(st.st_size));
    } else {
        FontBytes b;
        b.data.reset(static_cast<unsigned char*>(ImGui::MemAlloc(static_cast<size_t>(st.st_size))));
        const auto want = static_cast<size_t>(st.st_size);
        while (b.size < want) {
            const ssize_t n = read(fd, b.data.get() + b.size, want - b.size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break; // shorter than it was a moment ago: FreeType judges what there is
            }
            b.size += static_cast<size_t>(n);
        }
        if (b.size == 0) {
            *why = "cannot be read";
        } else {
            bytes = std::move(b);
        }
    }
    close(fd);
    return bytes;
}

// The line as the builder takes it from the sized face: whole pixels above
// the baseline and below it (negative), each rounded up as ImGui rounds them.
struct Line {
    long ascent = 0;
    long descent = 0;
    long height() const { return ascent - descent; }
};

static long whole_pixels(FT_Pos v) // FreeType's 26.6 fixed point, rounded up as ImGui's FT_CEIL
{
    return static_cast<long>(std::ceil(static_cast<double>(v) / 64.0));
}

// Sized as ImGui's FreeType builder sizes it, in every release: a
// FT_SIZE_REQUEST_TYPE_REAL_DIM request, ascent + descent made `pixels`
// tall, however large that makes the em and so each glyph.
static bool size_as_the_atlas_does(FT_Face face, float pixels, Line* line, std::string* why)
{
    FT_Size_RequestRec request = {};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(rasterised_pixel_height(pixels) * 64);
    if (FT_Request_Size(face, &request) != 0) {
        *why = "cannot be sized by its ascent and descent";
        return false;
    }
    line->ascent = whole_pixels(face->size->metrics.ascender);
    line->descent = whole_pixels(face->size->metrics.descender);
    if (line->height() <= 0) {
        *why = "has zero ascent and descent";
        return false;
    }
    return true;
}

// Glyph `c`, just rendered into the face's slot, is one the builder holds
// and one that stays on its line and near its place.
static bool glyph_fits(FT_GlyphSlot slot, FT_ULong c, const Line& line, float pixels, std::string* why)
{
    const auto width = static_cast<long>(slot->bitmap.width);
    const auto rows = static_cast<long>(slot->bitmap.rows);
    const long advance = whole_pixels(slot->advance.x);
    const auto lines = [&](double n) { return n * static_cast<double>(line.height()); };
    const auto code = static_cast<unsigned long>(c);
    if (width * rows * BUILDER_PIXEL_BYTES > BUILDER_GLYPH_BYTES) {
        *why = printed("glyph for U+%04lX is %ldx%ld px at size %g, more than the atlas builder holds", code,
                       width, rows, pixels);
        return false;
    }
    if (static_cast<double>(advance) > lines(MOST_ADVANCE) || advance < 0) {
        *why = printed("glyph for U+%04lX advances %ld px on a %ld px line at size %g", code, advance,
                       line.height(), pixels);
        return false;
    }
    if (width == 0 || rows == 0) {
        return true; // no ink, as a space
    }
    const long top = slot->bitmap_top;
    const long beyond = std::max(top - line.ascent, line.descent - (top - rows));
    if (static_cast<double>(beyond) > lines(MOST_INK_BEYOND_LINE)) {
        *why = printed("glyph for U+%04lX reaches %ld px beyond the %ld px line of its ascent and descent at "
                       "size %g",
                       code, beyond, line.height(), pixels);
        return false;
    }
    const long left = slot->bitmap_left;
    const long off = std::max(-left, left + width - advance);
    if (static_cast<double>(width) > lines(MOST_INK_WIDTH) ||
        static_cast<double>(off) > lines(MOST_OVERHANG)) {
        *why = printed("glyph for U+%04lX is %ld px wide, %ld px off its place, on a %ld px line at size %g",
                       code, width, off, line.height(), pixels);
        return false;
    }
    return true;
}

// What the panel's labels and values are made of, measured as drawn.
struct TextMeasure {
    long advances = 0; // of the letters and digits together, pixels
    int chars = 0;
    long widest_digit = 0; // advance, pixels
    long tallest = 0;      // ink of a letter or digit, pixels
};

// The face's text is readable on its line and fits the controls' design (layout.h).
static bool text_fits_controls(const TextMeasure& text, const Line& line, float pixels, std::string* why)
{
    const double scale = pixels / BASE_FONT_PX;
    if (static_cast<double>(text.tallest) < LEAST_LETTERS * static_cast<double>(line.height())) {
        *why = printed("letters and digits at most %ld px tall on a %ld px line at size %g", text.tallest,
                       line.height(), pixels);
        return false;
    }
    const double label = BUTTON_LABEL_CHARS * static_cast<double>(text.advances) / std::max(text.chars, 1);
    if (label > MIN_BUTTON_WIDTH * scale) {
        *why = printed("too wide for the panel's buttons at size %g: %d letters span %.0f px of %.0f", pixels,
                       BUTTON_LABEL_CHARS, label, MIN_BUTTON_WIDTH * scale);
        return false;
    }
    const long field = FIELD_CHARS * text.widest_digit;
    if (static_cast<double>(field) > FIELD_WIDTH * scale) {
        *why = printed("digits too wide for the panel's field at size %g: %d span %ld px of %.0f", pixels,
                       FIELD_CHARS, field, FIELD_WIDTH * scale);
        return false;
    }
    return true;
}

// Every glyph the atlas may rasterise loads and renders as ImGui's FreeType
// builder does it (outlines, normal hinting) and fits; the letters and
// digits the panel's labels are made of are there and draw something.
static bool glyphs_fit(FT_Face face, const Line& line, float pixels, std::string* why)
{
    TextMeasure text;
    for (FT_ULong c = FIRST_PANEL_CHAR; c <= LAST_PANEL_CHAR; ++c) {
        const bool needed = std::isalnum(static_cast<int>(c)) != 0;
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph == 0) {
            if (needed) {
                *why = printed("has no glyph for U+%04lX", static_cast<unsigned long>(c));
                return false;
            }
            continue;
        }
        if (checked(FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP)) != 0 ||
            checked(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) != 0) {
            *why = printed("glyph for U+%04lX does not load", static_cast<unsigned long>(c));
            return false;
        }
        if (needed && face->glyph->bitmap.width == 0) {
            *why = printed("glyph for U+%04lX draws nothing", static_cast<unsigned long>(c));
            return false;
        }
        if (!glyph_fits(face->glyph, c, line, pixels, why)) {
            return false;
        }
        if (needed) {
            const long advance = whole_pixels(face->glyph->advance.x);
            text.advances += advance;
            ++text.chars;
            text.tallest = std::max(text.tallest, static_cast<long>(face->glyph->bitmap.rows));
            if (std::isdigit(static_cast<int>(c)) != 0) {
                text.widest_digit = std::max(text.widest_digit, advance);
            }
        }
    }
    return text_fits_controls(text, line, pixels, why);
}

// Whether face `index` of the bytes is fit for the panel's text.
static bool face_usable(FT_Library library, const FontBytes& bytes, int index, float pixels, std::string* why)
{
    const auto* data = static_cast<const FT_Byte*>(bytes.data.get());
    const auto size = static_cast<FT_Long>(bytes.size);
    FT_Face face = nullptr;
    // Index -1 opens nothing but says how many faces there are.
    if (checked(FT_New_Memory_Face(library, data, size, -1, &face)) != 0) {
        *why = "not a font FreeType reads";
        return false;
    }
    const FT_Long faces = face->num_faces;
    FT_Done_Face(face);
    if (index < 0 || (index & FACE_INDEX_MASK) >= faces) {
        *why = printed("has no face %d (%ld in the file)", index, static_cast<long>(faces));
        return false;
    }
    if (checked(FT_New_Memory_Face(library, data, size, index, &face)) != 0) {
        *why = "not a font FreeType reads";
        return false;
    }
    bool ok = false;
    Line line;
    if (!FT_IS_SCALABLE(face)) {
        *why = "not a scalable font";
    } else if (!FT_HAS_HORIZONTAL(face)) {
        *why = "has no horizontal metrics";
    } else if (size_as_the_atlas_does(face, pixels, &line, why)) {
        ok = glyphs_fit(face, line, pixels, why);
    }
    FT_Done_Face(face);
    return ok;
}

std::optional<FontBytes> read_checked_font(const std::string& path, int index, float pixels, std::string* why)
{
    std::optional<FontBytes> bytes = read_file(path, why);
    if (!bytes) {
        return std::nullopt;
    }
    FT_Library library = nullptr;
    if (checked(FT_Init_FreeType(&library)) != 0) {
        *why = "cannot be checked: FreeType did not start";
        return std::nullopt;
    }
    const bool ok = face_usable(library, *bytes, index, pixels, why);
    FT_Done_FreeType(library);
    if (!ok) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace glui_detail
