#pragma once

#include "FakePlatform.h"
#include "FakeTray.h"
#include "app/ExitFlow.h"
#include "app/Frmhome.h"

#include <gtest/gtest.h>

#include <QString>

// A main window on fakes: message boxes answered from the platform's queue,
// a notification area the test controls, and an exit confirmation that sees
// the session state the test sets and counts the logouts it asks for.
class FrmhomeFixture : public ::testing::Test {
public:
    testing_support::FakePlatform platform;
    testing_support::FakeTray tray;
    session::SessionState sessionState = session::SessionState::LoggedOut;
    int logoutScans = 0;
    app::ExitFlow exitFlow{platform, [this] { return sessionState; },
                           [this](const std::function<void(session::LogoutResult)>& done) {
                               ++logoutScans;
                               done(session::LogoutResult::Confirmed);
                           }};
    app::Frmhome window{tray, exitFlow};

    // The control with this name; fails the test when there is none.
    template <typename Control>
    Control* control(const QString& name)
    {
        auto* found = window.findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
        return found;
    }
};
