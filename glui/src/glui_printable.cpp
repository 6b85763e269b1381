// The one cleaning rule for outside text in a message; see glui_printable.h.
// Only printable ASCII passes: a terminal acts on the rest (escapes,
// carriage returns, C1 controls in 8-bit terminals), and a cut multibyte
// character would be garbage anyway.
#include <GL/glui_printable.h>

#include <algorithm>

std::string glui_printable(std::string_view text, std::size_t most)
{
    std::string out;
    out.reserve(std::min(text.size(), most) + 3);
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (text.size() > most) {
        out += "...";
    }
    return out;
}

std::string glui_quoted(std::string_view text, std::size_t most)
{
    return "\"" + glui_printable(text, most) + "\"";
}
