// Reading and patching a TrueType file's tables; see truetype_edit.h.
#include "truetype_edit.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Keeps the whole font file as bytes and works on it by offset, with no parsed model beside it.
// Lookups chain: a directory record leads to a table, cmap turns a character into a glyph index,
// and loca turns that index into a place in glyf. Positions are worked out from the bytes on each
// call, so a patch affects later lookups. The numeric readers and setters go through vector::at,
// which throws when an offset is past the end.
constexpr size_t DIRECTORY = 12;   // the offset table before the table records
constexpr size_t RECORD_SIZE = 16; // tag, checksum, offset, length
constexpr size_t HEAD_LOCA_FORMAT = 50;

TrueTypeFont TrueTypeFont::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    TrueTypeFont f;
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes and ends here too.
    if (f.bytes.size() < DIRECTORY || f.u32(0) != 0x00010000) {
        throw std::runtime_error(path + " is not a TrueType file");
    }
    return f;
}

void TrueTypeFont::write(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

uint16_t TrueTypeFont::u16(size_t at) const
{
    return static_cast<uint16_t>(bytes.at(at) << 8 | bytes.at(at + 1));
}

uint32_t TrueTypeFont::u32(size_t at) const
{
    // The cast comes first because a uint16_t promotes to int, where shifting a high bit up by 16
    // could overflow.
    return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2);
}

void TrueTypeFont::set_u16(size_t at, uint16_t value)
{
    bytes.at(at) = static_cast<unsigned char>(value >> 8);
    bytes.at(at + 1) = static_cast<unsigned char>(value);
}

void TrueTypeFont::set_u32(size_t at, uint32_t value)
{
    set_u16(at, static_cast<uint16_t>(value >> 16));
    set_u16(at + 2, static_cast<uint16_t>(value));
}

size_t TrueTypeFont::table_record(const char* tag) const
{
    // The table count is at offset 4. Records follow each other, so the third starts at 12 + 2 *
    // 16 = 44.
    for (size_t i = 0; i < u16(4); ++i) {
        const size_t record = DIRECTORY + i * RECORD_SIZE;
        if (std::memcmp(&bytes.at(record), tag, 4) == 0) {
            return record;
        }
    }
    throw std::runtime_error(std::string("no table ") + tag);
}

size_t TrueTypeFont::table(const char* tag) const
{
    // The offset field follows the four-byte tag and four-byte checksum, and counts from the start
    // of the file.
    return u32(table_record(tag) + 8);
}

void TrueTypeFont::rename_table(const char* tag, const char* new_tag)
{
    // Exactly four bytes are copied, so new_tag must have that many. The table's data and offset
    // stay put.
    std::memcpy(&bytes.at(table_record(tag)), new_tag, 4);
}

uint16_t TrueTypeFont::glyph_of(char32_t c) const
{
    const size_t cmap = table("cmap");
    for (size_t i = 0; i < u16(cmap + 2); ++i) {
        const size_t record = cmap + 4 + i * 8;
        const size_t sub = cmap + u32(record + 4);
        if (u16(record) != 3 || u16(record + 2) != 1 || u16(sub) != 4) {
            continue; // not Windows Unicode BMP in format 4
        }
        // The file stores twice the segment count.
        const size_t segments = u16(sub + 6) / 2;
        const size_t ends = sub + 14;
        // The extra 2 skips a padding field after the end codes. With 3 segments the arrays start
        // at sub + 14, 22, 28 and 34.
        const size_t starts = ends + 2 * segments + 2;
        const size_t deltas = starts + 2 * segments;
        const size_t ranges = deltas + 2 * segments;
        for (size_t s = 0; s < segments; ++s) {
            // Segments are sorted by end code, so the first one ending at or after c is the only
            // candidate; if it starts beyond c, the character is unmapped.
            if (c > u16(ends + 2 * s)) {
                continue;
            }
            if (c < u16(starts + 2 * s)) {
                return 0;
            }
            const uint16_t range = u16(ranges + 2 * s);
            if (range == 0) {
                // The sum wraps at 65536, which lets a delta act as negative: 0x41 + 0xFFE3 gives
                // glyph 0x24.
                return static_cast<uint16_t>(c + u16(deltas + 2 * s));
            }
            const size_t past_start = c - u16(starts + 2 * s);
            // The range offset counts from its own place in the array, not from the start of the
            // subtable.
            const uint16_t g = u16(ranges + 2 * s + range + 2 * past_start);
            return g == 0 ? 0 : static_cast<uint16_t>(g + u16(deltas + 2 * s));
        }
    }
    return 0;
}

size_t TrueTypeFont::loca_entry(uint16_t glyph) const
{
    const bool long_offsets = u16(table("head") + HEAD_LOCA_FORMAT) != 0;
    return table("loca") + static_cast<size_t>(glyph) * (long_offsets ? 4 : 2);
}

static size_t loca_value(const TrueTypeFont& f, uint16_t glyph)
{
    const bool long_offsets = f.u16(f.table("head") + HEAD_LOCA_FORMAT) != 0;
    const size_t at = f.loca_entry(glyph);
    // The short format stores half the offset, so an entry of 100 means byte 200.
    return long_offsets ? f.u32(at) : 2 * static_cast<size_t>(f.u16(at));
}

size_t TrueTypeFont::glyph_at(uint16_t glyph) const
{
    return table("glyf") + loca_value(*this, glyph);
}

size_t TrueTypeFont::glyph_length(uint16_t glyph) const
{
    // An outline ends where the next begins, so equal entries mean a glyph with no outline.
    return loca_value(*this, static_cast<uint16_t>(glyph + 1)) - loca_value(*this, glyph);
}
