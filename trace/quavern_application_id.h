#pragma once

namespace tarvik::trace {

// Quavern's name towards the desktop: its desktop entry, icon and metainfo carry this name.
inline constexpr char kQuavernApplicationId[] = "io.github.tarvik.Quavern";

}  // namespace tarvik::trace
