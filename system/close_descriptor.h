#pragma once

// The system's close of a descriptor, the one part of UniqueFd that differs by system
// (close_descriptor_posix.cpp, close_descriptor_windows.cpp). 0 when closed, else -1 with
// errno set; an interrupted close counts as closed, since the descriptor is gone either way.
namespace tarvik::system {

int CloseDescriptor(int fd) noexcept;

}  // namespace tarvik::system
