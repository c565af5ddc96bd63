#pragma once

#include "ForumDialect.h"
#include "ForumVariants.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The command line of the demo server.
struct DemoOptions {
    int forumPort = 8780;
    int makerPort = 8781;
    std::string charset = "gbk";  // gbk or utf-8
    testing_support::ForumDialect dialect = testing_support::ForumDialect::Seed;
    testing_support::ForumVariants variants;  // --variant, each once or more
    std::string versionText = "1.0";
    std::chrono::seconds onlineTimeToLive{900};
    // The forum forgets every login once, this long after the first login.
    std::optional<std::chrono::seconds> dropLoginsAfter;
    // Numbered members (see DemoMembers.h) added to the demo accounts.
    int members = 0;
    // Set: the forum keeps an idle connection open this long, as a forum's
    // web server does, instead of closing it after a second.
    std::optional<std::chrono::seconds> keepAlive;
    // Both set: the forum answers https with this certificate and key (PEM).
    std::string tlsCertificate;
    std::string tlsKey;
};

// Parses the arguments (without the program name). Returns nothing and sets
// error when an argument is unknown or its value is not valid.
std::optional<DemoOptions> parseDemoOptions(const std::vector<std::string>& arguments, std::string& error);

extern const char* const DemoUsage;
