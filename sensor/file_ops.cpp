/*
 * Hands out one shared NativeFileOps, constructed on the first call.
 */
#include "sensor/file_ops.h"

namespace tarvik {

FileOps& SystemFileOps() {
    static NativeFileOps ops;
    return ops;
}

}  // namespace tarvik
