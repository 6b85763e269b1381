// A small editor of TrueType files for tests that need a damaged font: the
// table directory read, big-endian fields patched in place, nothing
// recomputed (checksums stay stale, as a damaged file's would).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TrueTypeFont {
    std::vector<unsigned char> bytes;

    static TrueTypeFont read(const std::string& path); // throws std::runtime_error if it is no TrueType file
    void write(const std::string& path) const;

    size_t table(const char* tag) const;                     // offset of a table; throws if the file has none
    size_t table_record(const char* tag) const;              // offset of its entry in the table directory
    void rename_table(const char* tag, const char* new_tag); // the table is then missing under `tag`

    uint16_t u16(size_t at) const;
    uint32_t u32(size_t at) const;
    void set_u16(size_t at, uint16_t value);
    void set_u32(size_t at, uint32_t value);

    uint16_t glyph_of(char32_t c) const;   // from the Unicode BMP subtable (format 4) of cmap; 0 if none
    size_t glyph_at(uint16_t glyph) const; // offset of a glyph's outline, as loca says
    size_t loca_entry(uint16_t glyph) const;
    size_t glyph_length(uint16_t glyph) const;
};
