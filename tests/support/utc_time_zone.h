#pragma once

namespace tarvik::testing {

// Makes local time UTC for the rest of the process.
void UseUtcAsLocalTime();

}  // namespace tarvik::testing
