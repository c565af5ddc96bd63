#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the demo server does on a line of its standard input.
struct DemoCommand {
    enum class Kind {
        Drop,  // the forum forgets every login, or the named account's
        Down,  // the forum stops listening
        Up,    // the forum listens again
        Refuse,  // the forum refuses the named account's logins, as after a password change
    };
    Kind kind;
    std::string account;  // Drop: whose login (UTF-8); empty: everyone's. Refuse: whose logins

    bool operator==(const DemoCommand&) const = default;
};

// "drop", "drop ACCOUNT", "down", "up" or "refuse ACCOUNT", with blanks and a carriage return
// around it allowed; nothing for any other line.
std::optional<DemoCommand> parseDemoCommand(std::string_view line);

// Cuts the bytes read from standard input into lines. A line longer than
// MaxLength is no command and is not kept, so that endless input cannot
// grow memory.
class CommandLineSplitter {
public:
    static constexpr std::size_t MaxLength = 64;

    // The lines completed by these bytes, without their line breaks; nothing
    // in place of a line longer than MaxLength.
    std::vector<std::optional<std::string>> feed(std::string_view bytes);

private:
    std::string m_partial;
    bool m_tooLong = false;
};
