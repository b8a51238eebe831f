#pragma once

namespace tarvik::recorder {

// Logwell's name towards the desktop: its desktop entry, icon and metainfo carry this name.
inline constexpr char kLogwellApplicationId[] = "io.github.tarvik.Logwell";

}  // namespace tarvik::recorder
