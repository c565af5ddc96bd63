#pragma once

#include "FakePlatform.h"
#include "FakeTray.h"
#include "app/Frmhome.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QString>

// A main window on fakes: message boxes answered from the platform's queue,
// a notification area the test controls, the maker at http://maker.test.
class FrmhomeFixture : public ::testing::Test {
public:
    testing_support::FakePlatform platform;
    testing_support::FakeTray tray;
    app::Frmhome window{platform, tray, platform::Settings::forHosts(QStringLiteral("forum.test"),
                                                                     QStringLiteral("maker.test"))};

    // The control with this name; fails the test when there is none.
    template <typename Control>
    Control* control(const QString& name)
    {
        auto* found = window.findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
        return found;
    }
};
