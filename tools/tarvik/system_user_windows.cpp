/*
 * Answers no whoever runs the program, an administrator included.
 */
#include "tools/tarvik/system_user.h"

namespace tarvik::cli {

bool MayWriteSystemFolders() {
    return false;
}

}  // namespace tarvik::cli
