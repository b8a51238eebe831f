#pragma once

namespace tarvik::system {

// Marks the upper halves of the processor's wide vector registers as unused. Code that leaves
// them in use (a library's AVX routine without the closing VZEROUPPER) makes every later SSE
// instruction, and so every maths-library call and float loop of ours, pay a penalty until
// something clears them. Call before number work that runs right after such code on the same
// thread; bench/vector_state_bench.cpp shows which drawing does it and what it costs.
void ClearUpperVectorState();

}  // namespace tarvik::system
