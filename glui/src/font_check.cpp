// Reading a font file without blocking and asking FreeType, the rasteriser
// the panel's atlas uses, whether the face opens, has metrics that draw
// something and loads every glyph the atlas may rasterise.
#include "font_check.h"

#include "memory.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glui_detail {

constexpr off_t MAX_FONT_BYTES = 64L * 1024 * 1024; // larger than any text face; ImGui counts in int
constexpr FT_ULong FIRST_CHAR = 0x20;               // ImGui's default glyph range: Basic Latin
constexpr FT_ULong LAST_CHAR = 0xFF;                // and Latin-1
constexpr FT_Long FACE_INDEX_MASK = 0xFFFF;         // fontconfig keeps a named instance above it

void ImGuiFree::operator()(unsigned char* p) const
{
    ImGui::MemFree(p);
}

static std::string printed(const char* format, long value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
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

// Every glyph the atlas may rasterise loads and renders as ImGui's FreeType
// builder does it (outlines, normal hinting); the letters and digits the
// panel's labels are made of are there and draw something.
static bool glyphs_load(FT_Face face, std::string* why)
{
    for (FT_ULong c = FIRST_CHAR; c <= LAST_CHAR; ++c) {
        const bool needed = c < 0x80 && std::isalnum(static_cast<int>(c)) != 0;
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph == 0) {
            if (needed) {
                *why = printed("has no glyph for U+%04lX", static_cast<long>(c));
                return false;
            }
            continue;
        }
        if (checked(FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP)) != 0 ||
            checked(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) != 0) {
            *why = printed("glyph for U+%04lX does not load", static_cast<long>(c));
            return false;
        }
        if (needed && face->glyph->bitmap.width == 0) {
            *why = printed("glyph for U+%04lX draws nothing", static_cast<long>(c));
            return false;
        }
    }
    return true;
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
        *why = printed("has no face %ld", index) + printed(" (%ld in the file)", faces);
        return false;
    }
    if (checked(FT_New_Memory_Face(library, data, size, index, &face)) != 0) {
        *why = "not a font FreeType reads";
        return false;
    }
    bool ok = false;
    if (!FT_IS_SCALABLE(face)) {
        *why = "not a scalable font";
    } else if (!FT_HAS_HORIZONTAL(face)) {
        *why = "has no horizontal metrics";
    } else if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(pixels))) != 0) {
        *why = "cannot be sized";
    } else if (face->size->metrics.ascender - face->size->metrics.descender <= 0) {
        *why = "has zero ascent and descent";
    } else {
        ok = glyphs_load(face, why);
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
