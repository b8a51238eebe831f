#pragma once

namespace tarvik::tilt {

// Slantra's name towards the desktop: its desktop entry, icon and metainfo carry this name.
inline constexpr char kSlantraApplicationId[] = "io.github.tarvik.Slantra";

}  // namespace tarvik::tilt
