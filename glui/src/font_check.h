// A font file read once into memory and checked with FreeType before Dear
// ImGui is given it: a damaged or hostile file is refused here, with the
// reason, instead of crashing or hanging the panel. Internal to the library.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace glui_detail {

// The characters the panel can show, and so all its atlas holds and its
// check loads: printable ASCII, which the labels, the digits, what a field
// takes from the keyboard and Dear ImGui's fallback '?' are all made of.
constexpr unsigned FIRST_PANEL_CHAR = 0x20;
constexpr unsigned LAST_PANEL_CHAR = 0x7E;

struct ImGuiFree {
    void operator()(unsigned char* p) const; // ImGui::MemFree, as the atlas frees what it owns
};

// A file's bytes in memory from ImGui's allocator, so that an atlas can own them.
struct FontBytes {
    std::unique_ptr<unsigned char, ImGuiFree> data;
    size_t size = 0;
};

// The file at `path`, if face `index` of it is one FreeType opens and
// draws the panel's text with at `pixels` tall, measured as the atlas will
// rasterise it: each glyph within its line and the atlas builder's limits,
// the letters and digits within the controls' sizes (layout.h); otherwise
// nothing, and why in `*why`. Never blocks on a path that is not a regular
// file.
std::optional<FontBytes> read_checked_font(const std::string& path, int index, float pixels,
                                           std::string* why);

} // namespace glui_detail
