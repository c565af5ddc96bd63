#include "maker/FetchUrlText.h"

#include "CapturedLog.h"
#include "FakePlatform.h"
#include "LoopbackHttpServer.h"
#include "MakerSite.h"
#include "platform/CorePlatform.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using maker::FetchUrlText;
using testing_support::FakePlatform;
using testing_support::MakerSite;

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString urlOf(const MakerSite& site, std::string_view path)
{
    return qs(site.homeUrl()) + qs(path);
}

// Limit for fetches that are expected to get their answer: far above what a
// loopback answer takes, so only a fault makes it run out.
constexpr qint16 Generous = 20;

// ---- Against a real server on loopback, with the real event loop and clock.

struct LoopbackCase {
    const char* name;
    std::function<void(MakerSite&)> arrange;
    std::string_view path;
    qint16 limit;
    std::string expectedText;
    qint16 expectedLimitAfter;
};

class FetchFromLoopback : public testing::TestWithParam<LoopbackCase> {
protected:
    MakerSite m_site;
    platform::CorePlatform m_platform;
};

TEST_P(FetchFromLoopback, YieldsTheAnswerOrTheEmptyText)
{
    const LoopbackCase& c = GetParam();
    if (c.arrange)
        c.arrange(m_site);
    qint16 limit = c.limit;

    const QString text = FetchUrlText(m_platform, urlOf(m_site, c.path), QString(), limit);

    EXPECT_EQ(text, qs(c.expectedText));
    EXPECT_EQ(limit, c.expectedLimitAfter) << "the limit as the caller sees it afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FetchFromLoopback,
    testing::Values(
        LoopbackCase{"Ok", {}, MakerSite::VersionPath, Generous, "1.0", Generous},
        LoopbackCase{"Utf8Text", [](MakerSite& site) { site.setVersionText("版本 1.0\n"); }, MakerSite::VersionPath,
                     Generous, "版本 1.0\n", Generous},
        LoopbackCase{"ErrorStatusYieldsItsBody", {}, "/no-such-page", Generous, MakerSite::NotFoundPage, Generous},
        LoopbackCase{"EmptyBody", [](MakerSite& site) { site.setEmptyHomePage(true); }, MakerSite::HomePath, Generous,
                     "", Generous},
        LoopbackCase{"SlowerThanTheLimit", [](MakerSite& site) { site.setResponseDelay(60s); },
                     MakerSite::VersionPath, 1, "", 1},
        LoopbackCase{"ConnectionRefused", [](MakerSite& site) { site.setReachable(false); }, MakerSite::VersionPath,
                     Generous, "", Generous},
        LoopbackCase{"ZeroLimitBecomesThirty", {}, MakerSite::VersionPath, 0, "1.0", 30},
        LoopbackCase{"NegativeLimitEndsAtTheFirstTest", {}, MakerSite::VersionPath, -1, "", -1}),
    [](const testing::TestParamInfo<LoopbackCase>& info) { return std::string(info.param.name); });

class FetchRequest : public testing::Test {
protected:
    QString fetch(std::string_view path, const QString& cookie)
    {
        qint16 limit = Generous;
        return FetchUrlText(m_platform, urlOf(m_site, path), cookie, limit);
    }

    MakerSite m_site;
    platform::CorePlatform m_platform;
};

TEST_F(FetchRequest, SendsTheCookieAndIfModifiedSinceZero)
{
    struct CookieCase {
        QString cookie;
        std::vector<std::string> received;  // the Cookie header lines the server got
    };
    const CookieCase cases[] = {
        {QString(), {}},  // no cookie given, none received
        {QStringLiteral("sid=abc; lang=zh"), {"sid=abc; lang=zh"}},
    };
    for (const CookieCase& c : cases) {
        SCOPED_TRACE(c.cookie.toStdString());
        m_site.clearRequests();
        ASSERT_EQ(fetch(MakerSite::VersionPath, c.cookie), QStringLiteral("1.0"));

        const auto requests = m_site.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].headerValues("Cookie"), c.received);
        EXPECT_EQ(requests[0].headerValues("If-Modified-Since"), std::vector<std::string>{"0"});
    }
}

TEST_F(FetchRequest, KeepsNoCookieFromOneCallToTheNext)
{
    // The home page sets a cookie; a client that kept it would send it back.
    ASSERT_FALSE(fetch(MakerSite::HomePath, QString()).isEmpty());
    ASSERT_FALSE(fetch(MakerSite::HomePath, QString()).isEmpty());

    const auto requests = m_site.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].headerValues("Cookie").empty());
}

TEST_F(FetchRequest, LetsTimerTicksAndQueuedCallsRunWhileItWaits)
{
    m_site.setResponseDelay(300ms);
    bool queuedCallRan = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { queuedCallRan = true; }, Qt::QueuedConnection);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] { ++ticks; });
    timer.start(20);

    EXPECT_EQ(fetch(MakerSite::VersionPath, QString()), QStringLiteral("1.0"));

    EXPECT_TRUE(queuedCallRan);
    EXPECT_GT(ticks, 0);
}

TEST_F(FetchRequest, NeverReadsAnythingButHttp)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("local secret");
    file.close();
    qint16 limit = 1;

    EXPECT_EQ(FetchUrlText(m_platform, QUrl::fromLocalFile(file.fileName()).toString(), QString(), limit), QString());
}

// ---- The wait itself, on the fake clock. The site holds its answer back,
// so only the limit ends the wait.

struct WaitCase {
    const char* name;
    qint16 limit;
    std::vector<double> elapsedAfterEachPass;  // seconds since the request was sent
    int expectedPasses;
    qint16 expectedLimitAfter;
};

class FetchWait : public testing::TestWithParam<WaitCase> {};

TEST_P(FetchWait, EndsOnceStrictlyMoreThanTheLimitHasPassed)
{
    const WaitCase& c = GetParam();
    MakerSite site;
    site.setResponseDelay(60s);
    FakePlatform fake;
    const double sentAt = fake.clock;
    double clockBeforePass = sentAt;
    std::vector<double> waits;  // how far each pass advanced the fake clock: its longest wait
    fake.duringProcessEvents = [&] {
        waits.push_back(fake.clock - clockBeforePass);
        const auto pass = static_cast<std::size_t>(fake.processEventsCalls);
        // Beyond the script the clock jumps far ahead, so a faulty wait still ends.
        fake.clock = sentAt + (pass <= c.elapsedAfterEachPass.size() ? c.elapsedAfterEachPass[pass - 1] : 1e6);
        clockBeforePass = fake.clock;
    };
    qint16 limit = c.limit;

    EXPECT_EQ(FetchUrlText(fake, urlOf(site, MakerSite::VersionPath), QString(), limit), QString());

    EXPECT_EQ(fake.processEventsCalls, c.expectedPasses);
    EXPECT_EQ(limit, c.expectedLimitAfter);
    for (double wait : waits)
        EXPECT_GT(wait, 0.0) << "each pass may wait for an event instead of spinning";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FetchWait,
    testing::Values(WaitCase{"NegativeLimitHandlesNoEvent", -1, {}, 0, -1},
                    WaitCase{"ExactlyTheLimitKeepsWaiting", 5, {2.5, 5.0, 5.01}, 3, 5},
                    WaitCase{"ZeroLimitWaitsThirtySeconds", 0, {5.01, 29.99, 30.0, 30.01}, 4, 30}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// ---- Hostile answers: whatever status came first, a broken or oversized
// answer is no answer, and the fetch says why in the log.

struct HostileCase {
    const char* name;
    const char* path;
    const char* logged;  // what the log line gives as the reason
};

class FetchHostileAnswer : public testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override
    {
        m_server.server().Get("/reset", [](const auto&, auto& response) {
            response.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0)
                    return false;  // drops the connection in the middle of the body
                sink.write("1.0 and then", 12);
                return true;
            });
        });
        m_server.server().Get("/gzip", [](const auto&, auto& response) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(std::string("\x1f\x8b\x08\x00 not gzip at all", 22), "application/octet-stream");
        });
        m_server.server().Get("/large", [](const auto&, auto& response) {
            response.set_content(std::string(maker::MaxFetchBytes + 1, 'x'), "text/plain");
        });
        m_server.server().Get("/endless", [](const auto&, auto& response) {
            response.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        m_server.start();
    }

    testing_support::LoopbackHttpServer m_server;
    platform::CorePlatform m_platform;
};

TEST_P(FetchHostileAnswer, IsNoAnswer)
{
    const HostileCase& c = GetParam();
    testing_support::CapturedLog log;
    qint16 limit = Generous;

    EXPECT_EQ(FetchUrlText(m_platform, qs(m_server.baseUrl()) + QLatin1String(c.path), QString(), limit), QString());

    const QStringList lines = log.linesWith(QStringLiteral("quellon.maker: fetch"));
    ASSERT_EQ(lines.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String(c.logged))) << lines[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, FetchHostileAnswer,
                         testing::Values(HostileCase{"ConnectionDropsMidBody", "/reset", "failed: reply error"},
                                         HostileCase{"BodyDoesNotDecompress", "/gzip", "failed: reply error"},
                                         HostileCase{"LargerThanTheCap", "/large", "failed: too large"},
                                         HostileCase{"Endless", "/endless", "failed: too large"}),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// ---- An answer that came in while a handler held the thread past the limit.

TEST(FetchWhileBlocked, AnAnswerThatCameInDuringTheBlockCounts)
{
    MakerSite site;
    FakePlatform fake;
    // The first pass stands for a page-load handler that blocks the thread
    // for six seconds, past the five-second limit; the answer comes in
    // meanwhile (the pass returns once the site has the request).
    fake.duringProcessEvents = [&] {
        for (int waited = 0; site.requests().empty() && waited < 10000; waited += 10)
            QThread::msleep(10);
        fake.clock += 6;
    };
    qint16 limit = 5;

    EXPECT_EQ(FetchUrlText(fake, urlOf(site, MakerSite::VersionPath), QString(), limit), QStringLiteral("1.0"));
    EXPECT_EQ(fake.processEventsCalls, 1);
}

}  // namespace
