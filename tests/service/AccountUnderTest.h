#pragma once

#include "FakePlatform.h"
#include "FakeTimer.h"
#include "browser/NetworkHost.h"
#include "platform/Settings.h"
#include "service/AccountSession.h"

#include <string>

// One account as the service runs it, with fake waits and timers of its own,
// on a network host it may share with other accounts.
struct AccountUnderTest {
    AccountUnderTest(const std::string& name, const std::string& password, browser::NetworkHost& network,
                     const platform::Settings& settings, service::AccountProgress* progress = nullptr)
        : name(name)
        , session({QString::fromStdString(name), QString::fromStdString(password)}, network, settings, platform, timers,
                  [this](const QString&) { ++endings; }, progress)
    {
    }

    std::string name;
    testing_support::FakePlatform platform;
    testing_support::FakeTimer runClock{session::SessionTimers::RunClockMilliseconds, true};
    testing_support::FakeTimer keepAlive{session::SessionTimers::KeepAliveMilliseconds};
    testing_support::FakeTimer outcomePoll{session::SessionTimers::OutcomePollMilliseconds};
    testing_support::FakeTimer returnToLogin{session::SessionTimers::ReturnToLoginMilliseconds};
    testing_support::FakeTimer loginPageRetry{session::SessionTimers::LoginPageRetryMilliseconds};
    session::SessionTimers timers{runClock, keepAlive, outcomePoll, returnToLogin, loginPageRetry};
    int endings = 0;
    service::AccountSession session;
};
