// The demo server: the test forum and the maker's site on 127.0.0.1, at the
// hosts a default build of the program has built in. Prints the demo
// accounts, then one line per thing a user cares about, until it is stopped.
#include "DemoOptions.h"
#include "MakerSite.h"
#include "TestForum.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

using testing_support::ForumEvent;

namespace {

std::string minutesAndSeconds(std::chrono::milliseconds duration)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
}

std::string describe(const ForumEvent& event)
{
    switch (event.kind) {
    case ForumEvent::Kind::LoginSucceeded:
        return "login     " + event.account + ": succeeded";
    case ForumEvent::Kind::LoginFailed:
        return "login     " + event.account + ": failed";
    case ForumEvent::Kind::KeepAlive:
        return "reload    " + event.account + ": online " + minutesAndSeconds(event.creditedOnline);
    case ForumEvent::Kind::LoggedOut:
        return "logout    " + event.account + ": credited online " + minutesAndSeconds(event.creditedOnline);
    }
    return {};
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << DemoUsage;
        return 0;
    }
    std::string error;
    const auto options = parseDemoOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << error << '\n' << DemoUsage;
        return 2;
    }

    // Stop on Ctrl+C or kill: block the signals here, wait for them below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::mutex outputMutex;
    testing_support::TestForumOptions forumOptions;
    forumOptions.port = options->forumPort;
    forumOptions.charset = options->charset == "gbk" ? testing_support::ForumCharset::Gbk
                                                     : testing_support::ForumCharset::Utf8;
    forumOptions.onlineTimeToLive = options->onlineTimeToLive;
    forumOptions.onEvent = [&outputMutex](const ForumEvent& event) {
        std::lock_guard lock(outputMutex);
        std::cout << describe(event) << std::endl;
    };

    try {
        testing_support::TestForum forum(forumOptions);
        testing_support::MakerSite maker(options->makerPort);
        maker.setVersionText(options->versionText);
        {
            std::lock_guard lock(outputMutex);
            std::cout << "demo forum " << forum.baseUrl() << " (" << options->charset << "), maker site "
                      << maker.homeUrl() << " (version \"" << options->versionText << "\")\n"
                      << "demo accounts:\n";
            for (const auto& account : forumOptions.accounts)
                std::cout << "  " << account.name << " / " << account.password << '\n';
            std::cout << std::flush;
        }
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& failure) {
        std::cerr << "demo-forum: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
