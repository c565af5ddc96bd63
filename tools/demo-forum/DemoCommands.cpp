/*
 * Turns console input into demo commands. CommandLineSplitter cuts raw bytes into length-bounded
 * lines, keeping an unfinished line between calls, and parseDemoCommand reads each line's first
 * word and its optional argument.
 */
#include "DemoCommands.h"

#include <algorithm>

std::optional<DemoCommand> parseDemoCommand(std::string_view line)
{
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    // Trims blanks at both ends: "  drop  member1 \r" becomes "drop  member1".
    const std::string_view words = line.substr(first, line.find_last_not_of(blanks) + 1 - first);
    const std::size_t wordEnd = std::min(words.find_first_of(blanks), words.size());
    const std::string_view word = words.substr(0, wordEnd);
    const std::string_view rest = words.substr(wordEnd);
    // Blanks inside the argument are kept, so "refuse a b" names the account "a b".
    const std::size_t argument = rest.find_first_not_of(blanks);
    if (word == "drop")
        return DemoCommand{DemoCommand::Kind::Drop,
                           argument == std::string_view::npos ? std::string() : std::string(rest.substr(argument))};
    // "refuse" without an account falls through and ends as nothing.
    if (word == "refuse" && argument != std::string_view::npos)
        return DemoCommand{DemoCommand::Kind::Refuse, std::string(rest.substr(argument))};
    // "down" and "up" take no argument, so "up now" is no command.
    if (argument != std::string_view::npos)
        return std::nullopt;
    if (word == "down")
        return DemoCommand{DemoCommand::Kind::Down, {}};
    if (word == "up")
        return DemoCommand{DemoCommand::Kind::Up, {}};
    return std::nullopt;
}

// Bytes after the last newline stay in m_partial for the next call. A line may hold 64 bytes; the
// 65th sets m_tooLong, and later bytes are dropped until its newline, which yields nothing. A '\r'
// stays in the line, and the parser treats it as a blank.
std::vector<std::optional<std::string>> CommandLineSplitter::feed(std::string_view bytes)
{
    std::vector<std::optional<std::string>> lines;
    for (const char byte : bytes) {
        if (byte == '\n') {
            lines.push_back(m_tooLong ? std::nullopt : std::optional(std::move(m_partial)));
            // A moved-from string is in an unspecified state, so it is cleared before it collects
            // the next line.
            m_partial.clear();
            m_tooLong = false;
        } else if (m_partial.size() < MaxLength) {
            m_partial += byte;
        } else {
            m_tooLong = true;
        }
    }
    return lines;
}
