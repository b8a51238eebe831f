#pragma once

namespace tarvik::cli {

// Whether this run may write the system's own folders (root on Linux); Windows keeps no udev
// rules, so there it is never so.
bool MayWriteSystemFolders();

}  // namespace tarvik::cli
