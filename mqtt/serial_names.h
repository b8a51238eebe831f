#pragma once

#include <string_view>

namespace tarvik::mqtt {

// Whether a serial may name a topic level and a file: 1 to 64 letters, digits, '-', '_' and '.',
// not beginning with '.'. A serial that comes from outside is checked with it before it names
// anything, so it can neither reach another folder nor match another topic.
bool IsUsableSerial(std::string_view serial);

}  // namespace tarvik::mqtt
