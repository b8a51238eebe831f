/*
 * Runs a program with the given arguments and waits for it to end, with the same kind of result as
 * on POSIX: empty for exit status 0, otherwise the rest of a sentence. Windows takes one command
 * line instead of an argument array, so the arguments are converted to UTF-16, quoted one by one
 * and joined with blanks.
 */
#include <windows.h>

#include <string>

#include "system/last_windows_error.h"
#include "system/utf8_text.h"
#include "tools/tarvik/program_run.h"

namespace tarvik::cli {

namespace {

// One argument as the C runtime's parser reads it back: quoted, with the backslashes before a
// quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: a\b keeps its one backslash, while one
        // backslash and a quote become three backslashes and the quote (2 * 1 + 1), the last one
        // escaping the quote.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

}  // namespace

std::optional<std::string> RunProgram(const std::vector<std::string>& argv) {
    std::wstring line;
    for (const std::string& argument : argv) {
        const std::optional<std::u16string> wide = system::Utf8ToUtf16(argument);
        if (!wide) {
            return "cannot be started (an argument is not UTF-8)";
        }
        // Empty only before the first argument, as even an empty argument adds its two quotes.
        if (!line.empty()) {
            line += L' ';
        }
        AppendQuoted(line, std::wstring(wide->begin(), wide->end()));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No application name: the first argument is looked up on PATH, as posix_spawnp does.
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        return "cannot be started (" + system::LastWindowsError().message() + ")";
    }
    ::CloseHandle(process.hThread);
    DWORD status = 1;
    // The exit code is read only after the wait succeeded; for a program still running it would be
    // STILL_ACTIVE.
    const bool waited = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                        ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    if (!waited) {
        return "cannot be waited for (" + system::LastWindowsError().message() + ")";
    }
    if (status == 0) {
        return std::nullopt;
    }
    return "exited with status " + std::to_string(status);
}

}  // namespace tarvik::cli
