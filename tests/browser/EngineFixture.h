#pragma once

#include "LoopbackHttpServer.h"

#include "browser/HeadlessBrowser.h"
#include "browser/contract/PageText.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSignalSpy>

#include <memory>

namespace testing_support {

// A headless browser next to a loopback server. Register routes on
// server(), then startServer(); the browser is destroyed before the server.
class EngineFixture : public ::testing::Test {
protected:
    void startServer(int port = 0) { m_server.start(port); }
    httplib::Server& server() { return m_server.server(); }
    int port() const { return m_server.port(); }
    QString url(const char* path) const { return QString::fromStdString(m_server.baseUrl()) + QLatin1String(path); }

    // Builds the browser (after startServer, so that it goes first on
    // teardown). Passwords may go to the loopback server.
    browser::HeadlessBrowser& makeBrowser(browser::EngineLimits limits = {})
    {
        m_browser = std::make_unique<browser::HeadlessBrowser>(limits);
        m_browser->setPasswordOrigin(QUrl(url("/")));
        m_completions = std::make_unique<QSignalSpy>(m_browser.get(), &browser::WebBrowser::documentComplete);
        return *m_browser;
    }
    browser::HeadlessBrowser& browser() { return *m_browser; }
    QSignalSpy& completions() { return *m_completions; }

    // Waits, processing events, until count documents have completed in all.
    ::testing::AssertionResult waitForCompletions(int count, int timeoutMs = 15000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_completions->count() < count && !deadline.hasExpired())
            m_completions->wait(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        if (m_completions->count() >= count)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "only " << m_completions->count() << " of " << count
                                             << " documents completed";
    }

    // Navigates and waits for that document; returns its page text.
    QString load(const QString& address)
    {
        const int before = m_completions->count();
        m_browser->navigate(address);
        EXPECT_TRUE(waitForCompletions(before + 1));
        return pageText();
    }

    QString pageText() { return browser::pageText(*m_browser); }

    void TearDown() override
    {
        m_completions.reset();
        m_browser.reset();
    }

private:
    LoopbackHttpServer m_server;
    std::unique_ptr<browser::HeadlessBrowser> m_browser;
    std::unique_ptr<QSignalSpy> m_completions;
};

}  // namespace testing_support
