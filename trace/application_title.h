#pragma once

namespace tarvik::trace {

// The caption of every message box that gives none of its own; the window's title is shorter.
inline constexpr char kApplicationTitle[] = "Quavern 1.0";

}  // namespace tarvik::trace
