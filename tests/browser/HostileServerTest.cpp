// The engine against servers and pages that try to make it leak a password,
// show a broken answer as a page, or load for ever.
#include "CapturedLog.h"
#include "EngineFixture.h"
#include "TestCertificate.h"

#include "browser/contract/Error.h"
#include "browser/HttpLoader.h"
#include "browser/NetworkHost.h"
#include "platform/PrintableText.h"

#include <QSslConfiguration>

#include <atomic>
#include <mutex>

using testing_support::EngineFixture;

namespace {

void html(httplib::Response& response, const std::string& body)
{
    response.set_content(body, "text/html; charset=utf-8");
}

// Records what reached a server, from the server's thread.
struct Received {
    std::mutex mutex;
    std::vector<std::string> requests;  // "METHOD /path?query body"
    std::vector<std::string> referers;
    std::vector<std::string> cookies;

    auto recorder(const std::string& page = "<p>got it</p>")
    {
        return [this, page](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            std::string target = request.path;
            if (!request.params.empty()) {
                target += '?';
                for (const auto& [name, value] : request.params)
                    target += name + '=' + value + '&';
                target.pop_back();
            }
            requests.push_back(request.method + ' ' + target + (request.body.empty() ? "" : ' ' + request.body));
            referers.push_back(request.get_header_value("Referer"));
            cookies.push_back(request.get_header_value("Cookie"));
            html(response, page);
        };
    }
    std::vector<std::string> all()
    {
        const std::lock_guard lock(mutex);
        return requests;
    }
};

using Hostile = EngineFixture;

// ---- The password goes only to the forum's origin, by POST; an entered
// account name only to that origin.

struct OriginCase {
    const char* a;
    const char* b;
    bool sameOrigin;
};

class SameOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(SameOrigin, ComparesSchemeHostAndPortWithTheSchemesDefaultPort)
{
    const OriginCase& c = GetParam();
    EXPECT_EQ(browser::isSameOrigin(QUrl(QLatin1String(c.a)), QUrl(QLatin1String(c.b))), c.sameOrigin);
    EXPECT_EQ(browser::isSameOrigin(QUrl(QLatin1String(c.b)), QUrl(QLatin1String(c.a))), c.sameOrigin);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SameOrigin,
    ::testing::Values(OriginCase{"http://bbs.example.org/logging.php?action=login", "http://bbs.example.org/other", true},
                      OriginCase{"http://bbs.example.org/", "http://BBS.Example.org:80/x", true},
                      OriginCase{"https://bbs.example.org/", "https://bbs.example.org:443/x", true},
                      OriginCase{"https://bbs.example.org/", "http://bbs.example.org/x", false},
                      OriginCase{"https://bbs.example.org/", "http://bbs.example.org:443/x", false},
                      OriginCase{"http://bbs.example.org/", "http://bbs.example.org:8080/x", false},
                      OriginCase{"http://bbs.example.org/", "http://example.org/x", false},
                      OriginCase{"http://bbs.example.org/", "http://bbs.example.org.evil.test/x", false}));

// Where a form sends its data: the forum itself (127.0.0.1 on the fixture's
// port), the same port under another host name, or the same host on another port.
enum class Destination { Forum, OtherHost, OtherPort };

struct FormCase {
    const char* name;
    const char* form;         // %ACTION% is replaced by the address the form sends to
    Destination destination;
    bool entersAccount;       // the test writes "me" into the field named username, as a login does
    bool originKnown;         // whether the browser was told the forum's address
    bool sent;
};

class FormDestination : public EngineFixture, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormDestination, AFilledPasswordIsPostedAndAnEnteredNameSentOnlyToTheForumsOrigin)
{
    const FormCase& c = GetParam();
    Received received;
    testing_support::LoopbackHttpServer otherPort;
    for (httplib::Server* target : {&server(), &otherPort.server()}) {
        target->Get("/submit", received.recorder());
        target->Post("/submit", received.recorder());
    }
    otherPort.start();
    server().Get("/login", [this, &c, &otherPort](const auto&, auto& response) {
        const std::string host = c.destination == Destination::OtherHost ? "localhost" : "127.0.0.1";
        const int targetPort = c.destination == Destination::OtherPort ? otherPort.port() : port();
        std::string form = c.form;
        form.replace(form.find("%ACTION%"), 8, "http://" + host + ':' + std::to_string(targetPort) + "/submit");
        html(response, form);
    });
    startServer();
    auto& browser = makeBrowser();
    if (!c.originKnown)
        browser.setPasswordOrigin(QUrl());
    load(url("/login"));
    if (c.entersAccount)
        browser.document()->getElementsByTagName(QStringLiteral("INPUT"))->item(0).setValue(QStringLiteral("me"));
    auto buttons = browser.document()->getElementsByTagName(QStringLiteral("BUTTON"));
    testing_support::CapturedLog log;

    if (c.sent) {
        buttons->item(0).click();
        ASSERT_TRUE(waitForCompletions(2));
        EXPECT_EQ(received.all().size(), 1u);
    } else {
        EXPECT_THROW(buttons->item(0).click(), browser::SubmissionRefused);
        EXPECT_FALSE(completions().wait(300)) << "a refused submission started a load";
        EXPECT_TRUE(received.all().empty());
        EXPECT_EQ(log.linesWith(QStringLiteral("refused")).size(), 1) << log.lines().join('\n').toStdString();
    }
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(QLatin1String("s3cret"))) << line.toStdString();
    TearDown();
}

constexpr const char* PostedPassword =
    "<form method=post action=%ACTION%><input type=password name=pw value=s3cret><button>go</button></form>";
constexpr const char* PostedAccount = "<form method=post action=%ACTION%><input name=username><button>go</button></form>";

INSTANTIATE_TEST_SUITE_P(
    Forms, FormDestination,
    ::testing::Values(
        FormCase{"PostToTheForum", PostedPassword, Destination::Forum, false, true, true},
        FormCase{"PostToAnotherHost", PostedPassword, Destination::OtherHost, false, true, false},
        FormCase{"PostToAnotherPortOfTheForumsHost", PostedPassword, Destination::OtherPort, false, true, false},
        FormCase{"GetToTheForum", "<form action=%ACTION%><input type=password name=pw value=s3cret><button>go</button></form>",
                 Destination::Forum, false, true, false},
        FormCase{"SubmitterOverridesTheMethod",
                 "<form method=post action=%ACTION%><input type=password name=pw value=s3cret><button formmethod=get>go</button></form>",
                 Destination::Forum, false, true, false},
        FormCase{"BrowserNeverToldTheForum", PostedPassword, Destination::Forum, false, false, false},
        FormCase{"EmptyPasswordGoesAnywhere", "<form action=%ACTION%><input type=password name=pw><input name=q value=x><button>go</button></form>",
                 Destination::OtherHost, false, false, true},
        FormCase{"EnteredAccountToTheForum", "<form action=%ACTION%><input name=username><button>go</button></form>",
                 Destination::Forum, true, true, true},
        FormCase{"EnteredAccountToAnotherPort", PostedAccount, Destination::OtherPort, true, true, false},
        FormCase{"EnteredAccountToAnotherHost", PostedAccount, Destination::OtherHost, true, true, false},
        FormCase{"EnteredAccountWithTheForumUnknown", PostedAccount, Destination::Forum, true, false, false},
        FormCase{"ThePagesOwnValuesGoAnywhere", "<form method=post action=%ACTION%><input name=username value=me><button>go</button></form>",
                 Destination::OtherPort, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Once a form's load is over (answered, redirected to a GET, or abandoned for
// another load), the bytes of its encoded body are overwritten: every copy
// that shares them, the network stack's included, no longer holds the password.
TEST_F(Hostile, TheFormBodyIsWipedOnceItsLoadIsOver)
{
    Received received;
    server().Post("/login", received.recorder());
    server().Post("/see-other", [](const auto&, auto& response) { response.set_redirect("/login", 303); });
    server().Get("/login", received.recorder());
    server().Post("/slow", [](const auto&, auto& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        html(response, "<p>late</p>");
    });
    startServer();
    for (const char* path : {"/login", "/see-other", "/slow"}) {
        SCOPED_TRACE(path);
        browser::NetworkHost network(QThread::currentThread());
        browser::HttpLoader loader(network, {}, "test");
        QSignalSpy finished(&loader, &browser::HttpLoader::finished);
        browser::PageRequest form{.url = QUrl(url(path)),
                                  .method = "POST",
                                  .body = QByteArray("username=me&password=s3cret"),
                                  .contentType = "application/x-www-form-urlencoded"};
        const QByteArray sharedWithTheLoader = form.body;
        loader.start(1, form);
        if (std::string_view(path) == "/slow")
            loader.start(2, browser::PageRequest{.url = QUrl(url("/login"))});
        ASSERT_TRUE(finished.wait(15000));
        EXPECT_EQ(sharedWithTheLoader, QByteArray(sharedWithTheLoader.size(), '\0'));
    }
    // The form was sent whole (the recorder lists its fields as parameters, then the body).
    EXPECT_EQ(received.all(), (std::vector<std::string>{"POST /login?password=s3cret&username=me username=me&password=s3cret",
                                                        "GET /login", "GET /login"}));
}

// An https forum: its password never goes to http, not even on its own host and port.
struct SchemeCase {
    const char* name;
    const char* actionScheme;
    bool sent;
};

class HttpsForum : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(HttpsForum, PostsThePasswordOnlyOverHttps)
{
    const SchemeCase& c = GetParam();
    testing_support::TestCertificate certificate;
    // The test's certificate is trusted for this test only.
    struct TrustedForTheTest {
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        ~TrustedForTheTest() { QSslConfiguration::setDefaultConfiguration(before); }
    } restore;
    QSslConfiguration trusting = restore.before;
    ASSERT_TRUE(trusting.addCaCertificates(QString::fromStdString(certificate.files().certificatePath)));
    QSslConfiguration::setDefaultConfiguration(trusting);

    testing_support::LoopbackHttpServer forum(certificate.files());
    Received received;
    forum.server().Post("/submit", received.recorder());
    forum.server().Get("/login", [&c, &forum](const auto&, auto& response) {
        html(response, std::string("<form method=post action=") + c.actionScheme + "://127.0.0.1:" + std::to_string(forum.port())
                           + "/submit><input type=password name=pw value=s3cret><button>go</button></form>");
    });
    forum.start();
    {
        browser::HeadlessBrowser browser;
        browser.setPasswordOrigin(QUrl(QString::fromStdString(forum.baseUrl() + "/login")));
        QSignalSpy completions(&browser, &browser::WebBrowser::documentComplete);
        browser.navigate(QString::fromStdString(forum.baseUrl() + "/login"));
        ASSERT_TRUE(completions.wait(15000));
        auto buttons = browser.document()->getElementsByTagName(QStringLiteral("BUTTON"));
        ASSERT_EQ(buttons->length(), 1) << "the https page did not load";
        testing_support::CapturedLog log;
        if (c.sent) {
            buttons->item(0).click();
            ASSERT_TRUE(completions.wait(15000));
            EXPECT_EQ(received.all().size(), 1u);
        } else {
            EXPECT_THROW(buttons->item(0).click(), browser::SubmissionRefused);
            EXPECT_FALSE(completions.wait(300)) << "a refused submission started a load";
            EXPECT_EQ(log.linesWith(QStringLiteral("refused")).size(), 1) << log.lines().join('\n').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, HttpsForum,
                         ::testing::Values(SchemeCase{"ToHttps", "https", true}, SchemeCase{"ToHttp", "http", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hostile, ARedirectDoesNotCarryAFormToAnotherOrigin)
{
    testing_support::LoopbackHttpServer other;
    Received atOther;
    other.server().Post("/target", atOther.recorder());
    other.server().Get("/target", atOther.recorder());
    other.start();
    server().Get("/form", [](const auto&, auto& response) {
        html(response, "<form method=post action=/moved><input type=password name=pw value=s3cret><button>go</button></form>");
    });
    std::atomic<int> status{307};
    server().Post("/moved", [&](const auto&, auto& response) {
        response.status = status;
        response.set_header("Location", other.baseUrl() + "/target");
    });
    startServer();
    makeBrowser();
    for (int redirect : {307, 308}) {
        SCOPED_TRACE(redirect);
        status = redirect;
        load(url("/form"));
        const int before = completions().count();
        browser().document()->getElementsByTagName(QStringLiteral("BUTTON"))->item(0).click();
        ASSERT_TRUE(waitForCompletions(before + 1));
        EXPECT_EQ(pageText(), QString()) << "the redirect was followed";
    }
    EXPECT_TRUE(atOther.all().empty());
    TearDown();
}

TEST_F(Hostile, AnotherOriginGetsOnlyTheOriginAsReferer)
{
    testing_support::LoopbackHttpServer other;
    Received atOther, here;
    other.server().Get("/page", atOther.recorder());
    other.start();
    server().Get("/start", [&other](const auto&, auto& response) {
        html(response, "<a href=\"" + other.baseUrl() + "/page\">other</a><a href=\"/here\">here</a>");
    });
    server().Get("/here", here.recorder());
    startServer();
    makeBrowser();
    load(url("/start?account=me&pw=s3cret"));
    browser().document()->links().item(0).click();
    ASSERT_TRUE(waitForCompletions(2));
    load(url("/start?account=me&pw=s3cret"));
    browser().document()->links().item(1).click();
    ASSERT_TRUE(waitForCompletions(4));

    const std::string origin = url("").toStdString() + "/";
    EXPECT_EQ(atOther.referers, std::vector<std::string>{origin});
    EXPECT_EQ(here.referers, std::vector<std::string>{url("/start?account=me&pw=s3cret").toStdString()});
    TearDown();
}

TEST_F(Hostile, TheCookieJarRefusesADomainTheHostIsNotIn)
{
    Received received;
    server().Get("/set", [](const auto&, auto& response) {
        response.set_header("Set-Cookie", "mine=1; Path=/");
        response.headers.emplace("Set-Cookie", "wide=1; Domain=.0.0.1; Path=/");
        response.headers.emplace("Set-Cookie", "other=1; Domain=example.com; Path=/");
        html(response, "<p>set</p>");
    });
    server().Get("/check", received.recorder());
    startServer();
    makeBrowser();
    load(url("/set"));
    load(url("/check"));
    EXPECT_EQ(received.cookies, std::vector<std::string>{"mine=1"});
}

// ---- An answer with an error is a failed load, whatever status came first.

TEST_F(Hostile, ABrokenAnswerIsAFailedLoadNotAPage)
{
    // The connection closes before the Content-Length is reached. Qt Network
    // sometimes takes that for the end of the body; the engine never does.
    server().Get("/reset", [](const auto&, auto& response) {
        response.set_content_provider(1000, "text/html", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0)
                return false;  // drops the connection in the middle of the body
            const std::string start = "<p>partial page";
            sink.write(start.data(), start.size());
            return true;
        });
    });
    server().Get("/gzip", [](const auto&, auto& response) {
        // A type the server does not compress itself, so the bytes go out as they are.
        response.set_header("Content-Encoding", "gzip");
        response.set_content(std::string("\x1f\x8b\x08\x00 this is not gzip at all", 30), "application/octet-stream");
    });
    server().Get("/fine", [](const auto&, auto& response) { html(response, "<p>fine</p>"); });
    startServer();
    makeBrowser();
    testing_support::CapturedLog log;
    constexpr int Tries = 10;
    for (int attempt = 0; attempt < Tries; ++attempt)
        EXPECT_EQ(load(url("/reset")), QString()) << "attempt " << attempt;
    EXPECT_EQ(load(url("/gzip")), QString());
    EXPECT_EQ(load(url("/fine")), QStringLiteral("fine"));
    EXPECT_EQ(log.linesWith(QStringLiteral("failed: reply error")).size(), Tries + 1) << log.lines().join('\n').toStdString();
}

// Qt Network takes a compressed body it decompresses, whose connection closed
// before its Content-Length, for the whole page, every time. The engine asks
// for no compression, so Qt leaves the body alone and the length counts, and
// refuses a compressed body it gets all the same.
TEST_F(Hostile, ACompressedBodyIsNeitherAskedForNorTaken)
{
    std::atomic<bool> askedForCompression{true};
    server().Get("/page", [&](const httplib::Request& request, auto& response) {
        askedForCompression = request.get_header_value("Accept-Encoding") != "identity";
        html(response, "<p>" + std::string(20000, 'x') + "</p>");
    });
    // Half of a gzip stream of a page, then the connection closes.
    const std::string page = "<p>the whole page</p>" + std::string(5000, ' ') + "<p>its end</p>";
    std::string compressed;
    httplib::detail::gzip_compressor().compress(page.data(), page.size(), true, [&compressed](const char* data, size_t size) {
        compressed.append(data, size);
        return true;
    });
    server().Get("/cut", [&compressed](const auto&, auto& response) {
        response.set_header("Content-Encoding", "gzip");
        // A type the server does not compress itself, so the bytes go out as they are.
        response.set_content_provider(compressed.size(), "application/octet-stream",
                                      [&compressed](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset > 0)
                                              return false;
                                          sink.write(compressed.data(), compressed.size() / 2);
                                          return true;
                                      });
    });
    server().Get("/whole", [&compressed](const auto&, auto& response) {
        response.set_header("Content-Encoding", "gzip");
        response.set_content(compressed, "application/octet-stream");
    });
    startServer();
    makeBrowser();
    EXPECT_EQ(load(url("/page")).size(), 20000);
    EXPECT_FALSE(askedForCompression);
    testing_support::CapturedLog log;
    EXPECT_EQ(load(url("/cut")), QString());
    EXPECT_EQ(load(url("/whole")), QString());
    EXPECT_EQ(log.linesWith(QStringLiteral("failed: reply error")).size(), 2) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.linesWith(QStringLiteral("a compressed body (gzip), which was not asked for")).size(), 1)
        << log.lines().join('\n').toStdString();
}

// ---- Meta refresh ends.

TEST_F(Hostile, ARefreshLoopGetsItsFewReloadsOncePerUserActionNotPerKeepAlive)
{
    constexpr int Budget = browser::HeadlessBrowser::MaxMetaRefreshes;
    std::atomic<int> served{0};
    server().Get("/self", [&served](const auto&, auto& response) {
        ++served;
        html(response, "<meta http-equiv=refresh content=0><a href=/self>again</a>");
    });
    startServer();
    makeBrowser();
    browser().navigate(url("/self"));
    ASSERT_TRUE(waitForCompletions(1 + Budget));
    EXPECT_FALSE(completions().wait(500));
    EXPECT_EQ(served, 1 + Budget);

    // Keep-alive reloads: one request each, the loop is not entered again.
    for (int reload = 1; reload <= 3; ++reload) {
        browser().refresh();
        ASSERT_TRUE(waitForCompletions(1 + Budget + reload));
    }
    EXPECT_FALSE(completions().wait(500));
    EXPECT_EQ(served, 1 + Budget + 3);

    // A click and a navigation are the user's: each starts a new budget.
    browser().document()->links().item(0).click();
    ASSERT_TRUE(waitForCompletions(2 * (1 + Budget) + 3));
    browser().navigate(url("/self"));
    ASSERT_TRUE(waitForCompletions(3 * (1 + Budget) + 3));
    EXPECT_FALSE(completions().wait(500));
    EXPECT_EQ(served, 3 * (1 + Budget) + 3);
}

TEST_F(Hostile, ARefreshTooFarAwayIsNotFollowed)
{
    // 4,294,968 s is 2^32 ms and a little: held in an int it wraps round to under a second.
    server().Get("/far", [](const auto&, auto& response) {
        html(response, "<meta http-equiv=refresh content=\"4294968;url=/next\"><p>far</p>");
    });
    server().Get("/next", [](const auto&, auto& response) { html(response, "<p>next</p>"); });
    startServer();
    makeBrowser();
    EXPECT_EQ(load(url("/far")), QStringLiteral("far"));
    EXPECT_FALSE(completions().wait(1500));
}

// ---- A load that is on its way is not started over.

TEST_F(Hostile, NavigatingToThePageAlreadyLoadingLetsItArrive)
{
    std::atomic<int> served{0};
    auto gate = std::make_shared<std::atomic<bool>>(false);
    server().Get("/login", [&served, gate](const auto&, auto& response) {
        ++served;
        // A slow forum: the page comes two seconds after the request.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        html(response, "<p>login page</p>");
    });
    startServer();
    makeBrowser();
    testing_support::CapturedLog log;
    // What the outcome watcher does after a refused login: once a second.
    for (int tick = 0; tick < 3 && completions().count() == 0; ++tick) {
        browser().navigate(url("/login"));
        completions().wait(1000);
    }
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(pageText(), QStringLiteral("login page"));
    EXPECT_EQ(served, 1);
    EXPECT_FALSE(log.linesWith(QStringLiteral("already loading")).isEmpty());
}

// ---- An address a server chose stays on its one log line, whatever it holds.

TEST_F(Hostile, ARedirectTargetCannotStartALogLineOfItsOwn)
{
    // Percent-encoded and raw: a line and a paragraph separator, NEL, a bidi
    // override, an escape sequence.
    static const char* const Targets[] = {"/a%E2%80%A8<3>forged", "/a%E2%80%A9<3>forged", "/a%C2%85<3>forged",
                                          "/a%E2%80%AEdegrof", "/a%1B[2J<3>forged", "/a\xE2\x80\xA8<3>forged",
                                          "/a\xC2\x85<3>forged"};
    server().Get(R"(/go/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", Targets[std::stoi(request.matches[1].str())]);
    });
    server().Get("/a.*", [](const auto&, auto& response) { html(response, "<p>moved</p>"); });
    startServer();
    makeBrowser();
    testing_support::CapturedLog log;
    for (std::size_t index = 0; index < std::size(Targets); ++index)
        load(url("/go/") + QString::number(index));

    const QStringList lines = log.linesWith(QStringLiteral("quellon.browser: load"));
    EXPECT_EQ(lines.size(), qsizetype(std::size(Targets))) << log.lines().join('\n').toStdString();
    for (const QString& line : log.lines())
        EXPECT_TRUE(platform::isPrintableText(line)) << line.toStdString();
}

// ---- Every load leaves one line, without its query.

TEST_F(Hostile, EachLoadLogsItsOutcomeWithoutTheQuery)
{
    server().Get("/page", [](const auto&, auto& response) { html(response, "<p>hello</p>"); });
    server().Get("/big", [](const auto&, auto& response) { html(response, std::string(5000, 'x')); });
    startServer();
    makeBrowser({std::chrono::seconds(30), 1000, 20});
    testing_support::CapturedLog log;
    load(url("/page?pw=s3cret"));
    load(url("/big?pw=s3cret"));

    const QStringList lines = log.linesWith(QStringLiteral("quellon.browser: load"));
    ASSERT_EQ(lines.size(), 2) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(url("/page") + QLatin1String(" HTTP 200 12 bytes"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(url("/big") + QLatin1String(" failed: too large"))) << lines[1].toStdString();
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(QLatin1String("s3cret"))) << line.toStdString();
}

}  // namespace
