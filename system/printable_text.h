#pragma once

#include <string>
#include <string_view>

namespace tarvik::system {

// A..Z, a..z or 0..9, whatever the locale: for names that must stay plain ASCII.
inline bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// `text` as a message may quote outside input (a file the user wrote, an argument), so that
// every character shows and none steers the terminal: each byte of malformed UTF-8 and each
// ASCII control character is written as \xNN, each other character that shows nothing or steers
// the terminal (a control, a space other than U+0020, a format character such as U+FEFF) as
// \uNNNN, or \UNNNNNNNN beyond U+FFFF.
std::string Printable(std::string_view text);

// `text` made printable and put in single quotes, as messages quote a name or an argument.
std::string Quoted(std::string_view text);

}  // namespace tarvik::system
