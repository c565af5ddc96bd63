// The demo server: the test forum and the maker's site on 127.0.0.1, at the
// hosts a default build of the program has built in. Prints the demo
// accounts, then one line per thing a user cares about, and obeys the
// commands on its standard input, until it is stopped.
#include "DemoControl.h"
#include "DemoMembers.h"
#include "DemoOptions.h"
#include "MakerSite.h"
#include "TestForum.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <unistd.h>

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
    case ForumEvent::Kind::LoginDropped:
        return "dropped   " + event.account + ": the forum forgot the login, credited online "
               + minutesAndSeconds(event.creditedOnline);
    }
    return {};
}

// ", variants login-box, name-case", or nothing without variants.
std::string variantsShown(const testing_support::ForumVariants& variants)
{
    std::string shown;
    for (const std::string& name : testing_support::enabledVariantNames(variants))
        shown += (shown.empty() ? ", variants " : ", ") + name;
    return shown;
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

    // Stop on Ctrl+C or kill: block the signals here, before any thread
    // starts, and wait for them in the control loop.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without a standard input, the next descriptor opened would pass for
    // it and its bytes for commands: give it an empty one.
    if (fcntl(STDIN_FILENO, F_GETFD) < 0 && errno == EBADF)
        open("/dev/null", O_RDONLY);
    // Run in the background of a terminal, reading commands would stop the
    // whole server; ignored, the read fails instead and commands are off.
    std::signal(SIGTTIN, SIG_IGN);

    std::mutex outputMutex;
    const DemoControl::Print report = [&outputMutex](const std::string& line) {
        std::lock_guard lock(outputMutex);
        std::cout << line << std::endl;
    };
    const DemoControl::Print complain = [&outputMutex](const std::string& line) {
        std::lock_guard lock(outputMutex);
        std::cerr << "demo-forum: " << line << std::endl;
    };
    testing_support::TestForumOptions forumOptions;
    forumOptions.port = options->forumPort;
    forumOptions.charset = options->charset == "gbk" ? testing_support::ForumCharset::Gbk
                                                     : testing_support::ForumCharset::Utf8;
    forumOptions.dialect = options->dialect;
    forumOptions.variants = options->variants;
    forumOptions.onlineTimeToLive = options->onlineTimeToLive;
    if (options->keepAlive) {
        // Each kept connection holds a server thread while it waits: enough
        // for the six connections a client's network manager opens to a
        // server, several times over.
        forumOptions.connections = {*options->keepAlive, 100, 32};
    }
    if (!options->tlsCertificate.empty())
        forumOptions.tls = testing_support::TlsFiles{options->tlsCertificate, options->tlsKey};
    for (int number = 1; number <= options->members; ++number)
        forumOptions.accounts.push_back({demo_members::name(number), demo_members::password(number)});

    try {
        DemoControl control(options->dropLoginsAfter, stopSignals);
        forumOptions.onEvent = [&report, &control](const ForumEvent& event) {
            report(describe(event));
            if (event.kind == ForumEvent::Kind::LoginSucceeded)
                control.loginSucceeded();
        };
        testing_support::TestForum forum(forumOptions);
        testing_support::MakerSite maker(options->makerPort);
        maker.setVersionText(options->versionText);
        {
            std::lock_guard lock(outputMutex);
            std::cout << "demo forum " << forum.baseUrl() << " (" << options->charset << ", "
                      << testing_support::dialectName(options->dialect) << " dialect" << variantsShown(options->variants)
                      << "), maker site "
                      << maker.homeUrl() << " (version \"" << options->versionText << "\")\n"
                      << "demo accounts:\n";
            const auto named = forumOptions.accounts.end() - options->members;
            for (auto account = forumOptions.accounts.begin(); account != named; ++account)
                std::cout << "  " << account->name << " / " << account->password << '\n';
            // Many members in one line: their passwords follow from their numbers.
            if (options->members > 0)
                std::cout << "  " << demo_members::name(1) << " ... " << demo_members::name(options->members)
                          << " / " << demo_members::password(1) << " ... "
                          << demo_members::password(options->members) << '\n';
            std::cout << std::flush;
        }
        control.run(forum, report, complain);
    } catch (const std::exception& failure) {
        std::cerr << "demo-forum: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
