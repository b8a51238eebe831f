/*
 * Reads the computer's NetBIOS name and converts it to UTF-8.
 */
#include <windows.h>

#include "system/host_name.h"
#include "system/windows_text.h"

namespace tarvik::system {

std::string HostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) {
        return {};
    }
    // On success size is the length without the terminating null.
    return Utf8OfWide(std::wstring_view(name, size));
}

}  // namespace tarvik::system
