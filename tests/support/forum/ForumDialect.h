#pragma once

#include <optional>
#include <string>

namespace testing_support {

// How the forum words and places things. Seed is the forum the program was
// first written for; Older and Newer speak as the two common generations of
// classic forums do: other welcome and refusal texts, and for Newer another
// login page and logout link.
enum class ForumDialect { Seed, Older, Newer };

// "seed", "older", "newer", and back; nothing for another word.
const char* dialectName(ForumDialect dialect);
std::optional<ForumDialect> dialectNamed(const std::string& name);

// The forum's addresses in a dialect, relative to its root, without the
// leading "/": the login page, and the prefix of the logout link (which
// carries "&formhash=…" after it).
std::string loginPath(ForumDialect dialect);
std::string logoutPath(ForumDialect dialect);

// Texts of a dialect, in UTF-8, written into the pages as they are.
std::string welcomeMessage(ForumDialect dialect, const std::string& account);
std::string refusalMessage(ForumDialect dialect);
// The greeting in the header of every page a logged-in member sees.
std::string memberGreeting(ForumDialect dialect);

}  // namespace testing_support
