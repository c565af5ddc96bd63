/*
 * Tests TextFetch, which fetches a URL in the background and hands its callback an optional text.
 * fetchText starts a fetch and spins the event loop until the callback has run. Against a
 * MakerSite on loopback, a working fetch yields the body whatever the status, and a delay past the
 * transfer timeout or a refused connection yields the empty text. The request suites check the
 * headers sent, that cookies are not kept, that a new fetch drops the one in flight, and that file
 * URLs are refused. The hostile suite serves broken or oversized bodies and expects one log line
 * that gives the reason.
 */
#include "maker/TextFetch.h"

#include "CapturedLog.h"
#include "LoopbackHttpServer.h"
#include "MakerSite.h"
#include "browser/HeadlessBrowser.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <QTest>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using maker::TextFetch;
using testing_support::MakerSite;

namespace {

QString qs(std::string_view text)
{
    // A string_view need not end in a NUL, so its length is passed explicitly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QUrl urlOf(const MakerSite& site, std::string_view path)
{
    return QUrl(qs(site.homeUrl()) + qs(path));
}

// Starts a fetch and lets the event loop run until its text is in (the
// empty text for a failed fetch); nothing when it never comes (the fetch's
// own limit is far shorter than this wait).
std::optional<QString> fetchText(TextFetch& fetch, const QUrl& url)
{
    // The outer optional only records whether the callback ran. value_or maps a failed fetch to
    // the empty text, so callers see failure and an empty body alike.
    std::optional<QString> text;
    fetch.fetch(url, [&text](const auto& answer) { text = answer.value_or(QString()); });
    (void)QTest::qWaitFor([&text] { return text.has_value(); }, 20000);
    return text;
}

// The maker's guards with a short transfer timeout, so that a site that
// holds its answer back is given up on quickly.
constexpr browser::EngineLimits QuickLimits{
    .transferTimeout = 300ms,
    .maxResponseBytes = maker::MakerFetchLimits.maxResponseBytes,
    .maxRedirects = maker::MakerFetchLimits.maxRedirects,
    .readBufferBytes = maker::MakerFetchLimits.readBufferBytes,
};

// ---- Against the maker site on loopback.

struct SiteCase {
    const char* name;
    std::function<void(MakerSite&)> arrange;
    std::string_view path;
    std::string expectedText;
};

class FetchFromSite : public testing::TestWithParam<SiteCase> {
protected:
    MakerSite m_site;
    // Declared after m_site, so the fetch is destroyed before the site it may still be talking to.
    TextFetch m_fetch{browser::ProxySettings::Environment, QuickLimits};
};

TEST_P(FetchFromSite, YieldsTheAnswerOrTheEmptyText)
{
    const SiteCase& c = GetParam();
    if (c.arrange)
        c.arrange(m_site);

    EXPECT_EQ(fetchText(m_fetch, urlOf(m_site, c.path)), qs(c.expectedText));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FetchFromSite,
    testing::Values(
        SiteCase{"Ok", {}, MakerSite::VersionPath, "1.0"},
        SiteCase{"Utf8Text", [](MakerSite& site) { site.setVersionText("版本 1.0\n"); }, MakerSite::VersionPath,
                 "版本 1.0\n"},
        SiteCase{"ErrorStatusYieldsItsBody", {}, "/no-such-page", MakerSite::NotFoundPage},
        SiteCase{"EmptyBody", [](MakerSite& site) { site.setEmptyHomePage(true); }, MakerSite::HomePath, ""},
        SiteCase{"SlowerThanTheLimit", [](MakerSite& site) { site.setResponseDelay(60s); }, MakerSite::VersionPath,
                 ""},
        SiteCase{"ConnectionRefused", [](MakerSite& site) { site.setReachable(false); }, MakerSite::VersionPath, ""}),
    [](const testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

class FetchRequest : public testing::Test {
protected:
    MakerSite m_site;
    TextFetch m_fetch{browser::ProxySettings::Environment};
};

TEST_F(FetchRequest, AsksAsTheEngineDoesForAnUncompressedAnswer)
{
    ASSERT_EQ(fetchText(m_fetch, urlOf(m_site, MakerSite::VersionPath)), QStringLiteral("1.0"));

    const auto requests = m_site.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Asking for identity means any compressed body is one the server sent unasked, which the
    // hostile gzip case relies on.
    EXPECT_EQ(requests[0].headerValues("Accept-Encoding"), std::vector<std::string>{"identity"});
    EXPECT_EQ(requests[0].headerValues("User-Agent"),
              std::vector<std::string>{browser::HeadlessBrowser::userAgent().toStdString()});
    EXPECT_TRUE(requests[0].headerValues("Cookie").empty());
}

TEST_F(FetchRequest, KeepsNoCookieFromOneFetchToTheNext)
{
    // The home page sets a cookie; a fetch that kept it would send it back.
    ASSERT_FALSE(fetchText(m_fetch, urlOf(m_site, MakerSite::HomePath)).value_or(QString()).isEmpty());
    // The second request is the one that would carry a cookie set by the first answer.
    ASSERT_FALSE(fetchText(m_fetch, urlOf(m_site, MakerSite::HomePath)).value_or(QString()).isEmpty());

    const auto requests = m_site.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].headerValues("Cookie").empty());
}

TEST_F(FetchRequest, ANewFetchAbandonsTheOneOnItsWay)
{
    m_site.setResponseDelay(60s);
    int slowAnswers = 0;
    // This callback counts any answer, failed or not, that reaches the slow fetch.
    m_fetch.fetch(urlOf(m_site, MakerSite::HomePath), [&slowAnswers](const auto&) { ++slowAnswers; });
    // Waits until the site holds the request, so the second fetch really starts while the first is
    // on its way.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_site.requests().empty(); }, 20000));
    m_site.setResponseDelay(0ms);

    EXPECT_EQ(fetchText(m_fetch, urlOf(m_site, MakerSite::VersionPath)), QStringLiteral("1.0"));
    // By the time the second answer is in, the abandoned fetch has not called back at all, not
    // even with the empty text.
    EXPECT_EQ(slowAnswers, 0);
}

TEST_F(FetchRequest, NeverReadsAnythingButHttp)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("local secret");
    file.close();

    // A file URL yields the empty text, so the file's contents never reach the caller.
    EXPECT_EQ(fetchText(m_fetch, QUrl::fromLocalFile(file.fileName())), QString());
}

// ---- Hostile answers: whatever status came first, an answer the engine's
// guards refuse is no answer, and the fetch says why in the log.

struct HostileCase {
    const char* name;
    const char* path;
    const char* logged;  // what the log line gives as the reason
};

class FetchHostileAnswer : public testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override
    {
        m_server.server().Get("/short", [](const auto&, auto& response) {
            // The declared length is 1000 bytes. Only the first provider call writes, and the next
            // returns false, which closes the connection.
            response.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0)
                    return false;  // drops the connection 988 bytes short of its Content-Length
                sink.write("1.0 and then", 12);
                return true;
            });
        });
        m_server.server().Get("/gzip", [](const auto&, auto& response) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(std::string("\x1f\x8b\x08\x00 not gzip at all", 22), "application/octet-stream");
        });
        m_server.server().Get("/large", [](const auto&, auto& response) {
            // One byte over the cap, with a Content-Length that announces it before the body
            // arrives.
            response.set_content(std::string(maker::MakerFetchLimits.maxResponseBytes + 1, 'x'), "text/plain");
        });
        m_server.server().Get("/endless", [](const auto&, auto& response) {
            // The provider never returns false and sends no length, so only the byte cap can end
            // the transfer.
            response.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        m_server.start();
    }

    testing_support::LoopbackHttpServer m_server;
    TextFetch m_fetch{browser::ProxySettings::Environment};
};

TEST_P(FetchHostileAnswer, IsNoAnswer)
{
    const HostileCase& c = GetParam();
    testing_support::CapturedLog log;

    EXPECT_EQ(fetchText(m_fetch, QUrl(qs(m_server.baseUrl()) + QLatin1String(c.path))), QString());

    // Exactly one log line with this prefix: the refusal is logged once, not once per chunk or
    // retry.
    const QStringList lines = log.linesWith(QStringLiteral("quellon.maker: fetch"));
    ASSERT_EQ(lines.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String(c.logged))) << lines[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FetchHostileAnswer,
    testing::Values(HostileCase{"ShorterThanItsContentLength", "/short", "failed: reply error"},
                    HostileCase{"CompressedThoughNotAskedFor", "/gzip", "a compressed body (gzip), which was not asked for"},
                    HostileCase{"ContentLengthAboveTheCap", "/large", "failed: too large: more than 524288 bytes"},
                    HostileCase{"EndlessChunkedBody", "/endless", "failed: too large: more than 524288 bytes"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
