#pragma once

#include "FakePlatform.h"
#include "FakeTray.h"
#include "ManualForumClock.h"
#include "TestForum.h"
#include "app/Program.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

// The whole program (the real window on the offscreen platform, the real
// engine, the session) against the test forum on 127.0.0.1. Waits and
// message boxes go through the fake platform, so no 3000 ms wait really
// passes unless a test holds the thread on purpose; the window's own timers
// tick too, but the tests drive the handlers they need by calling them.
class ProgramOnTestForum : public ::testing::Test {
protected:
    ProgramOnTestForum();
    ~ProgramOnTestForum() override;

    // Runs the start-up sequence (with a start-up check that lets the
    // program run, and a login from the keyring if one is given) and waits
    // until the login page has enabled Command1.
    void startAndWaitForLoginPage(std::optional<session::Account> keyringLogin = {});

    // Types the account and password into Text1 and Text2 and clicks
    // Command1 with the mouse.
    void submitLogin(const testing_support::ForumAccount& account);
    void clickLoginButton();

    // The address of the next document WebBrowser1 completes; "" (and a
    // failed test) when none completes within 15 s.
    QString waitForNextPage();
    // Skips completions until one at this address; false on a timeout.
    bool waitForPage(const QString& url);

    // The page text of WebBrowser1's current document.
    QString pageText();

    // The next platform wait that follows a scan of the forum's links holds
    // the UI thread, without handling a single event, until the forum has
    // answered a logout request (at most 10 s).
    void holdNextLogoutWaitUntilTheForumAnswers();
    // Whether the held wait saw the forum answer the logout.
    bool logoutAnsweredWhileHeld() const { return m_logoutAnsweredWhileHeld; }

    // The forum's record of requests to /logging.php with this action and method.
    std::vector<testing_support::RecordedRequest> forumRequests(const std::string& action,
                                                                const std::string& method = "GET") const;

    QString loginUrl() const { return QString::fromStdString(m_forum->loginUrl()); }
    QString logoutUrl() const { return QString::fromStdString(m_forum->logoutUrl()); }
    QString indexUrl() const { return QString::fromStdString(m_forum->indexUrl()); }

    // The control with this name; fails the test when there is none.
    template <typename Control>
    Control* control(const QString& name)
    {
        auto* found = m_program->window().findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
        return found;
    }
    QString loginButtonCaption() { return m_program->window().loginButtonCaption(); }
    bool loginButtonEnabled() { return m_program->window().loginButtonEnabled(); }
    QString statusText();

    testing_support::ManualForumClock m_clock;
    std::atomic<int> m_logoutsAnswered{0};
    std::unique_ptr<testing_support::TestForum> m_forum;
    testing_support::FakePlatform m_platform;
    testing_support::FakeTray m_tray;
    std::unique_ptr<app::Program> m_program;  // after the forum: destroyed first

private:
    void holdWhileTheLogoutIsUnanswered();

    std::unique_ptr<QSignalSpy> m_pages;
    int m_pagesSeen = 0;
    QListWidget* m_list1 = nullptr;
    bool m_holdArmed = false;
    int m_list1CountWhenArmed = 0;
    int m_logoutsWhenArmed = 0;
    bool m_logoutAnsweredWhileHeld = false;
};
