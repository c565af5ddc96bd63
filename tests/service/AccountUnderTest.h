#pragma once

#include "FakePlatform.h"
#include "FakeSessionTimers.h"
#include "browser/NetworkHost.h"
#include "platform/Settings.h"
#include "service/AccountSession.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <string>

// One account as the service runs it, with fake timers of its own that the
// test fires, on a network host it may share with other accounts.
struct AccountUnderTest {
    static constexpr int WaitMilliseconds = 15000;

    AccountUnderTest(const std::string& name, const std::string& password, browser::NetworkHost& network,
                     const platform::Settings& settings, service::AccountProgress* progress = nullptr)
        : name(name)
        , session({QString::fromStdString(name), QString::fromStdString(password)}, network, settings, platform,
                  timers.timers, [this](const QString&) { ++endings; }, progress)
    {
    }

    // The next page loads and settles: the session judges it. False when
    // none loads in time.
    bool nextPageSettles()
    {
        if (pages.count() <= pagesSeen && !QTest::qWaitFor([this] { return pages.count() > pagesSeen; }, WaitMilliseconds))
            return false;
        pagesSeen = int(pages.count());
        timers.settle.fire();
        return true;
    }

    // Logs the account out as the service does when it stops, and waits
    // for the forum's answer to be judged.
    std::optional<session::LogoutResult> logOutAndWait()
    {
        std::optional<session::LogoutResult> result;
        pagesSeen = int(pages.count());
        session.logOut([&result](session::LogoutResult done) { result = done; });
        if (!result && nextPageSettles() && !result)
            QTest::qWaitFor([&] { return result.has_value(); }, WaitMilliseconds);
        return result;
    }

    std::string name;
    testing_support::FakePlatform platform;
    testing_support::FakeSessionTimers timers;
    testing_support::FakeTimer& runClock = timers.runClock;
    testing_support::FakeTimer& keepAlive = timers.keepAlive;
    int endings = 0;
    service::AccountSession session;
    QSignalSpy pages{&session.forum(), &browser::WebBrowser::DocumentComplete};
    int pagesSeen = 0;
};
