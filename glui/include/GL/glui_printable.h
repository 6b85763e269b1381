// Outside text (a path, a value, a name from the command line or a file)
// made fit for one line on a terminal: the one rule by which the panel
// library and the program quote it in their messages. Needs nothing else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t GLUI_MOST_VALUE_CHARS = 40; // of a value said back, as of GLUI_SCALE's
constexpr std::size_t GLUI_MOST_PATH_CHARS = 200; // of a file's path, which must name the file

// `text` with each byte other than printable ASCII (controls, escapes, a
// newline, DEL, any byte of a multibyte character) as '?', cut after
// `most` characters with "..." in place of the rest.
std::string glui_printable(std::string_view text, std::size_t most = GLUI_MOST_VALUE_CHARS);

// The same in double quotes, as a message shows a value it names.
std::string glui_quoted(std::string_view text, std::size_t most = GLUI_MOST_VALUE_CHARS);
