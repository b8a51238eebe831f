#include "platform/vector_state.h"

namespace tarvik::platform {

// Other processors know no such state.
void ClearUpperVectorState() {}

}  // namespace tarvik::platform
