#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// `text` with every byte of a control character or of malformed UTF-8 written as \xNN, so that
// a message quoting outside input (a file the user wrote) reads well and cannot steer the
// terminal.
std::string Printable(std::string_view text);

}  // namespace tarvik
