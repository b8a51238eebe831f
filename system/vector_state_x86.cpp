#include <immintrin.h>

#include "system/vector_state.h"

namespace tarvik::system {

namespace {

__attribute__((target("avx"))) void ZeroUpper() {
    _mm256_zeroupper();
}

}  // namespace

void ClearUpperVectorState() {
    // Without AVX the upper halves do not exist.
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) {
        ZeroUpper();
    }
}

}  // namespace tarvik::system
