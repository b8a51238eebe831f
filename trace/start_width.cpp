/*
 * Clamps the wanted width, applying the lower limit last so that it wins over a narrower screen.
 */
#include "trace/start_width.h"

#include <algorithm>

namespace tarvik::trace {

int StartWidth(int toolbarWidth, int usual, int smallest, int largest, int screenWidth) {
    const int wanted = std::max(toolbarWidth, usual);
    return std::max(smallest, std::min({wanted, largest, screenWidth}));
}

}  // namespace tarvik::trace
