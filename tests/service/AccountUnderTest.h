#pragma once

#include "FakePlatform.h"
#include "FakeSessionTimers.h"
#include "browser/NetworkHost.h"
#include "config/Settings.h"
#include "service/AccountSession.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

// One account as the service runs it, with fake timers of its own that the
// test fires, on a network host it may share with other accounts.
struct AccountUnderTest {
    static constexpr int WaitMilliseconds = 15000;

    AccountUnderTest(const std::string& name, const std::string& password, browser::NetworkHost& network,
                     const config::Settings& settings, service::AccountProgress* progress = nullptr,
                     const credentials::PasswordOrigin& origin = {})
        : name(name)
        , session({QString::fromStdString(name), QString::fromStdString(password), origin}, network, settings,
                  platform, timers.timers,
                  [this](const QString& reason) {
                      ++endings;
                      endReason = reason;
                  },
                  progress)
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
    // for the forum's answers (a confirmation page may ask for another) to
    // be judged.
    std::optional<session::LogoutResult> logOutAndWait()
    {
        std::optional<session::LogoutResult> result;
        pagesSeen = int(pages.count());
        session.logOut([&result](session::LogoutResult done) { result = done; });
        while (!result && nextPageSettles()) {
        }
        return result;
    }

    // Lets each page settle as it loads until the condition holds.
    bool settleUntil(const std::function<bool()>& done)
    {
        return QTest::qWaitFor(
            [&] {
                timers.settle.fire();
                return done();
            },
            WaitMilliseconds);
    }

    std::string name;
    testing_support::FakePlatform platform;
    testing_support::FakeSessionTimers timers;
    testing_support::FakeTimer& runClock = timers.runClock;
    testing_support::FakeTimer& keepAlive = timers.keepAlive;
    int endings = 0;
    QString endReason;  // the last
    service::AccountSession session;
    QSignalSpy pages{&session.forum(), &browser::WebBrowser::documentComplete};
    int pagesSeen = 0;
};
