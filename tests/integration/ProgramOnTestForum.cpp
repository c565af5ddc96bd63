/*
 * Builds the fixture: a test forum that reads the manual clock, a program pointed at it, and a
 * signal spy on the forum browser's completed documents. The page waits consume the spy's records
 * in order through m_pagesSeen, so each completion is handed out once; waitForPage and
 * nextPageSettles build on waitForNextPage. Typing and clicks go through QTest onto the window's
 * named controls, and forumRequests filters the forum's own record of /logging.php requests.
 */
#include "ProgramOnTestForum.h"

#include "browser/contract/PageText.h"
#include "config/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using testing_support::ForumEvent;
using testing_support::RecordedRequest;
using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

// Per page: after 15 s waitForNextPage fails the test and returns an empty string.
constexpr int PageTimeoutMilliseconds = 15000;

bool isLatin1(const QString& text)
{
    // True when every UTF-16 unit is below 0x100; "测试会员" has units above it and so is not Latin-1.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// Types as a user would: key presses for Latin-1 text, and for Chinese the
// text an input method commits.
void typeInto(QLineEdit* box, const QString& text)
{
    if (isLatin1(text)) {
        QTest::keyClicks(box, text);
        return;
    }
    // The whole text arrives as one committed string, as an input method delivers it.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
}

}  // namespace

ProgramOnTestForum::ProgramOnTestForum(const testing_support::ForumVariants& variants)
{
    TestForumOptions options;
    options.variants = variants;
    // The forum reads the manual clock, so m_clock.advance decides the online time it credits.
    options.clock = [this] { return m_clock.now(); };
    // The counter is atomic because the forum answers a logout even while the program's thread is
    // held in its wait.
    options.onEvent = [this](const ForumEvent& event) {
        if (event.kind == ForumEvent::Kind::LoggedOut)
            ++m_logoutsAnswered;
    };
    m_forum = std::make_unique<TestForum>(options);

    // Nothing listens on port 1: the advertising page simply fails to load.
    const auto settings = config::Settings::forSites({QStringLiteral("http://127.0.0.1:%1").arg(m_forum->port()),
                                                      QStringLiteral("http://127.0.0.1:1")});
    m_program = std::make_unique<app::Program>(m_platform, m_tray, settings, m_timers.timers);
    // Connected after the program's own handler, so a recorded completion
    // has already been through the page-load handler.
    m_pages = std::make_unique<QSignalSpy>(&m_program->forumBrowser(), &browser::WebBrowser::documentComplete);
}

ProgramOnTestForum::~ProgramOnTestForum() = default;

void ProgramOnTestForum::startAndWaitForLoginPage(std::optional<session::Account> keyringLogin)
{
    // The start-up check passes at once.
    m_program->start([](const std::function<void()>& passed) { passed(); }, std::move(keyringLogin));
    EXPECT_FALSE(loginButtonEnabled()) << "Command1 waits for the login page";
    EXPECT_EQ(waitForNextPage(), loginUrl());
    settle();
    EXPECT_TRUE(loginButtonEnabled());
}

void ProgramOnTestForum::submitLogin(const testing_support::ForumAccount& account)
{
    typeInto(control<QLineEdit>(QStringLiteral("Text1")), QString::fromStdString(account.name));
    typeInto(control<QLineEdit>(QStringLiteral("Text2")), QString::fromStdString(account.password));
    clickLoginButton();
}

void ProgramOnTestForum::clickLoginButton()
{
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
}

QString ProgramOnTestForum::waitForNextPage()
{
    const QDeadlineTimer deadline(PageTimeoutMilliseconds);
    // QSignalSpy::wait runs the event loop, so pages load while it waits; at least 1 ms is asked
    // for, so a near-zero remainder still waits.
    while (m_pages->count() <= m_pagesSeen && !deadline.hasExpired())
        m_pages->wait(int(std::max<qint64>(1, deadline.remainingTime())));
    if (m_pages->count() <= m_pagesSeen) {
        ADD_FAILURE() << "WebBrowser1 completed no page within " << PageTimeoutMilliseconds << " ms";
        return {};
    }
    // The first signal argument is the address. If two completions are already recorded, the first
    // call returns record 0 and the next returns record 1 without waiting.
    return m_pages->at(m_pagesSeen++).at(0).toString();
}

bool ProgramOnTestForum::waitForPage(const QString& url)
{
    // Completions at other addresses are consumed without being settled; a timeout ends the loop
    // through the empty string.
    for (;;) {
        const QString completed = waitForNextPage();
        if (completed.isEmpty())
            return false;
        if (completed == url)
            return true;
    }
}

QString ProgramOnTestForum::pageText()
{
    return browser::pageText(m_program->forumBrowser());
}

QString ProgramOnTestForum::statusText()
{
    return control<QLabel>(QStringLiteral("Label3"))->text();
}

bool ProgramOnTestForum::nextPageSettles()
{
    if (waitForNextPage().isEmpty())
        return false;
    settle();
    return true;
}

std::vector<RecordedRequest> ProgramOnTestForum::forumRequests(const std::string& action,
                                                               const std::string& method) const
{
    std::vector<RecordedRequest> matching;
    // Only requests to /logging.php are kept, filtered by their action field and their method,
    // which defaults to GET.
    for (const RecordedRequest& request : m_forum->requestsTo("/logging.php")) {
        if (request.field("action") == action && request.method == method)
            matching.push_back(request);
    }
    return matching;
}
