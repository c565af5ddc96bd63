#pragma once

#include "FakePlatform.h"
#include "FakeSessionTimers.h"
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


// The whole program (the real window on the offscreen platform, the real
// engine, the session) against the test forum on 127.0.0.1. Message boxes
// go through the fake platform and the session's timers are fakes the test
// fires: a loaded page is judged when the test lets it settle, and no
// 3000 ms wait really passes.
class ProgramOnTestForum : public ::testing::Test {
protected:
    // A forum that differs from the classic one by these variants.
    explicit ProgramOnTestForum(const testing_support::ForumVariants& variants = {});
    ~ProgramOnTestForum() override;

    // Runs the start-up sequence (with a start-up check that lets the
    // program run, and a login from the keyring if one is given), waits for
    // the login page and lets it settle, which enables Command1.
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

    // The page just loaded has settled: the session judges it.
    void settle() { m_timers.settle.fire(); }
    // The next page loads and settles; false when none loads.
    bool nextPageSettles();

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
    testing_support::FakeSessionTimers m_timers;
    testing_support::FakeTray m_tray;
    std::unique_ptr<app::Program> m_program;  // after the forum: destroyed first

private:
    std::unique_ptr<QSignalSpy> m_pages;
    int m_pagesSeen = 0;
};
