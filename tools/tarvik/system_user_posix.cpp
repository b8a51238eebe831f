/*
 * Asks for the effective user, so a run through sudo counts as root.
 */
#include <unistd.h>

#include "tools/tarvik/system_user.h"

namespace tarvik::cli {

bool MayWriteSystemFolders() {
    return ::geteuid() == 0;
}

}  // namespace tarvik::cli
