// What the log tells of a member's visit: enough to follow it, and never the
// password, at any level.
#include "CapturedLog.h"
#include "ProgramOnTestForum.h"

using namespace std::chrono_literals;

namespace {

// The one account both tests use; the refusal test keeps its name and replaces only the password.
const testing_support::ForumAccount Member{"demo", "demo123"};

class LoginLog : public ProgramOnTestForum {
protected:
    // Every line, with the password in none of them, plain or encoded.
    void expectNoPassword(const std::string& password)
    {
        // The encoded form is how a form body would carry the password; QUrl::toPercentEncoding
        // leaves letters, digits and '-' unchanged, so for "demo123" and "wrong-s3cret" it equals
        // the plain text and only matters for passwords with other characters.
        const QString plain = QString::fromStdString(password);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(plain));
        // Each offending line is printed, so a failure shows where the password leaked.
        for (const QString& line : log.lines()) {
            EXPECT_FALSE(line.contains(plain)) << line.toStdString();
            EXPECT_FALSE(line.contains(encoded)) << line.toStdString();
        }
    }

    testing_support::CapturedLog log;
};

}  // namespace

TEST_F(LoginLog, FollowsTheVisitAndNeverShowsThePassword)
{
    startAndWaitForLoginPage();
    submitLogin(Member);
    ASSERT_EQ(waitForNextPage(), loginUrl());
    settle();
    ASSERT_TRUE(waitForPage(indexUrl()));
    // The fake keep-alive timer fires at once; advancing the forum's clock first gives the reload
    // a full minute to account for.
    m_clock.advance(60s);
    m_timers.keepAlive.fire();
    ASSERT_EQ(waitForNextPage(), indexUrl());
    settle();
    // While online, Command1 acts as the logout button.
    clickLoginButton();
    ASSERT_TRUE(nextPageSettles()) << "the forum answers the logout";

    // Each entry is checked only for presence, so neither the order nor extra lines between them
    // fail the test.
    const char* const expected[] = {
        "quellon.session: login submitted for account demo",
        "quellon.session: login accepted",
        "quellon.session: keep-alive reload: the page shows the member's signs",
        "quellon.session: logging out at the user's request",
        "quellon.session: clicking the forum's logout link",
    };
    for (const char* line : expected)
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line << "\nin:\n"
                                                           << log.lines().join(u'\n').toStdString();
    // Runs after every step, logout included, so lines written at any point of the visit are
    // covered.
    expectNoPassword(Member.password);
}

TEST_F(LoginLog, SaysWhichPhraseRefusedALogin)
{
    startAndWaitForLoginPage();
    submitLogin({Member.name, "wrong-s3cret"});
    ASSERT_EQ(waitForNextPage(), loginUrl());
    settle();

    // The refusal line must name the phrase found on the page, the same phrase the forum's refusal
    // page was checked for.
    EXPECT_TRUE(log.contains(QStringLiteral("quellon.session: login refused: the page says 密码错误")))
        << log.lines().join(u'\n').toStdString();
    expectNoPassword("wrong-s3cret");
}
