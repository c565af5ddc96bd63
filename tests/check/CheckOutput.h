/*
 * Test helpers that run the --check command with its output captured in memory, then split that
 * output into lines for the check tests to compare.
 */
#pragma once

#include "check/CheckCommand.h"
#include "config/Settings.h"
#include "session/Account.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace check_tests {

// What --check prints with these settings, and its status.
inline std::pair<std::string, int> checkOutput(const config::Settings& settings,
                                               std::optional<session::Account> account, bool checkRefusal = false)
{
    char* printed = nullptr;
    std::size_t size = 0;
    // open_memstream gives a stream that writes into a growing heap buffer, and sets printed and
    // size when the stream is flushed or closed.
    std::FILE* out = open_memstream(&printed, &size);
    const int status = check::runCheckCommand(settings, std::move(account), out, checkRefusal);
    // The stream must be closed before printed and size are read, because only then do they hold
    // the full output.
    std::fclose(out);
    const std::string output(printed, size);
    // The buffer belongs to the caller, so it is freed once it has been copied into the string.
    std::free(printed);
    return {output, status};
}

// The lines of the output, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last '\n' is not returned. For example, "a\n\nb\n" gives "a", "" and "b",
    // while "a\nb" gives only "a", and empty text gives no lines.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace check_tests
