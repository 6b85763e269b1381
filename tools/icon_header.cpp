// Build-time tool: the icon's PNGs (rendered from data/icons) as a C++ header
// holding the program's _NET_WM_ICON, so the windows carry the icon without
// the program reading a file. Usage: icon_header OUTPUT.h PNG...
#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// _NET_WM_ICON's layout: width, height, then the pixels row by row from the
// top left, each 0xAARRGGBB and not premultiplied.
bool append_icon(const char* path, std::vector<uint32_t>* values)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* rgba = stbi_load(path, &width, &height, &channels, 4);
    if (rgba == nullptr) {
        std::fprintf(stderr, "icon_header: cannot read %s: %s\n", path, stbi_failure_reason());
        return false;
    }
    values->push_back(static_cast<uint32_t>(width));
    values->push_back(static_cast<uint32_t>(height));
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = rgba + 4 * i;
        values->push_back(uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]});
    }
    stbi_image_free(rgba);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_header OUTPUT.h PNG...\n");
        return 2;
    }
    std::vector<uint32_t> values;
    for (int i = 2; i < argc; ++i) {
        if (!append_icon(argv[i], &values)) {
            return 1;
        }
    }
    std::ofstream out(argv[1]);
    out << "// Made at build time by tools/icon_header.cpp from the icon's PNGs: the\n"
           "// program's _NET_WM_ICON, one size after another.\n"
           "#pragma once\n\n#include <cstdint>\n\n"
           "constexpr uint32_t WINDOW_ICON[] = {";
    char hex[16];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%08x,", static_cast<unsigned>(values[i]));
        out << (i % 8 == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "icon_header: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
