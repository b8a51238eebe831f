#include "system/vector_state.h"

namespace tarvik::system {

// Other processors know no such state.
void ClearUpperVectorState() {}

}  // namespace tarvik::system
