/*
 * Tests the headless browser engine against a loopback HTTP server that EngineFixture provides per
 * test. Each test registers handlers, starts the server, makes a browser, then waits on the
 * running count of documentComplete signals before reading the page. Gate lets a handler hold a
 * request open so a test can act while a load is in flight. As the tests use them, the three
 * values given to makeBrowser act as a load timeout, a response size cap and a redirect limit. The
 * last tests cover reloadToJudge, which fetches a page for its signs and leaves no document.
 */
#include "EngineFixture.h"

#include "browser/contract/Error.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

using testing_support::EngineFixture;

namespace {

// Holds a request inside the server until released, so that a load can be
// caught in flight. The server thread never waits longer than its watchdog.
// Handlers hold it by shared_ptr: a released request may still be waking up
// inside it after the test body has ended.
class Gate {
public:
    // Runs on the server thread: marks the request as entered, wakes any poller, then blocks until
    // open is called or 20 s pass; the predicate guards against spurious wakeups.
    void waitInside()
    {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_open; });
    }
    bool entered()
    {
        const std::lock_guard lock(m_mutex);
        return m_entered;
    }
    // Polls for up to ten seconds until a request is held inside.
    bool waitUntilEntered()
    {
        QDeadlineTimer deadline(10000);
        while (!entered() && !deadline.hasExpired())
            QThread::msleep(10);
        return entered();
    }
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    ~Gate() { open(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

// Sends body as UTF-8 HTML unless a test passes another content type, as the charset test does.
void html(httplib::Response& response, const std::string& body, const char* type = "text/html; charset=utf-8")
{
    response.set_content(body, type);
}

// Serves body at path, each request held at the gate until it opens.
std::shared_ptr<Gate> gatedPage(httplib::Server& server, const char* path, const std::string& body)
{
    auto gate = std::make_shared<Gate>();
    // The lambda keeps its own shared_ptr, so the gate lives as long as the handler stays
    // registered.
    server.Get(path, [gate, body](const auto&, auto& response) {
        gate->waitInside();
        html(response, body);
    });
    return gate;
}

using Engine = EngineFixture;

TEST_F(Engine, NavigateReturnsAtOnceAndReportsEachDocumentOnce)
{
    server().Get("/page", [](const auto&, auto& response) { html(response, "<title>t</title><p>欢迎回来 demo</p>"); });
    startServer();
    auto& browser = makeBrowser();
    // Before the first load there is no document at all.
    EXPECT_EQ(browser.document(), nullptr);

    browser.navigate(url("/page"));
    EXPECT_EQ(completions().count(), 0) << "Navigate must not load synchronously";
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(completions().at(0).at(0).toString(), url("/page"));
    EXPECT_EQ(pageText(), QStringLiteral("欢迎回来 demo"));
    // Still exactly one: the page did not complete a second time.
    EXPECT_EQ(completions().count(), 1);
}

TEST_F(Engine, DecodesTheCharsetTheServerDeclares)
{
    server().Get("/gbk", [](const auto&, auto& response) {
        // One page declares its charset in the header; the other in a meta tag, with no charset in
        // the header. Each must decode to the text the test expects.
        html(response, "<p>\xB2\xE2\xCA\xD4</p>", "text/html; charset=gb2312");
    });
    server().Get("/big5", [](const auto&, auto& response) {
        html(response, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"><p>\xB4\xFA\xB8\xD5</p>",
             "text/html");
    });
    startServer();
    makeBrowser();
    EXPECT_EQ(load(url("/gbk")), QStringLiteral("测试"));
    EXPECT_EQ(load(url("/big5")), QStringLiteral("測試"));
}

TEST_F(Engine, AClickedLinkReachesTheServerWhileTheUiThreadIsBlocked)
{
    std::atomic<int> answered{0};
    server().Get("/start", [](const auto&, auto& response) { html(response, "<a href=\"logout?x=1\">退出</a>"); });
    server().Get("/logout", [](const auto&, auto& response) { html(response, "<p>bye</p>"); });
    // The logger runs once the answer has been written.
    server().set_logger([&answered](const auto& request, const auto&) {
        if (request.path == "/logout")
            ++answered;
    });
    startServer();
    makeBrowser();
    load(url("/start"));

    // The loop below never processes events, so the request must leave without this thread's event
    // loop running.
    browser().document()->links().item(0).click();
    // Block this thread the way the program does after a logout click: no
    // event is processed until the server has answered (or 10 s passed).
    for (int waited = 0; answered == 0 && waited < 10000; waited += 50)
        QThread::msleep(50);
    EXPECT_EQ(answered, 1) << "the request did not go out while the UI thread was blocked";
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(pageText(), QStringLiteral("bye"));
}

TEST_F(Engine, KeepsCookiesSetOnARedirect)
{
    // Written on the server thread and read only after load has returned.
    std::string cookieSeen;
    server().Get("/login", [](const auto&, auto& response) {
        response.status = 302;
        response.set_header("Set-Cookie", "auth=abc; path=/");
        response.set_header("Location", "/home");
    });
    server().Get("/home", [&cookieSeen](const auto& request, auto& response) {
        cookieSeen = request.get_header_value("Cookie");
        html(response, "<p>home</p>");
    });
    startServer();
    makeBrowser();
    EXPECT_EQ(load(url("/login")), QStringLiteral("home"));
    // The cookie from the 302 answer was sent with the follow-up request.
    EXPECT_EQ(cookieSeen, "auth=abc");
    EXPECT_EQ(completions().last().at(0).toString(), url("/home"));
}

struct RedirectCase {
    int status;
    const char* methodAfter;
    const char* bodyAfter;
};

class RedirectedPost : public EngineFixture, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectedPost, ChangesToGetOnlyWhereBrowsersDo)
{
    const RedirectCase& c = GetParam();
    std::string method, body;
    server().Get("/form", [](const auto&, auto& response) {
        html(response, "<form method=post action=\"/moved\"><input name=a value=1><input type=submit></form>");
    });
    // c refers to the suite's parameter, which outlives every request of the test.
    server().Post("/moved", [&c](const auto&, auto& response) {
        response.status = c.status;
        response.set_header("Location", "/target");
    });
    auto record = [&method, &body](const auto& request, auto& response) {
        method = request.method;
        body = request.body;
        html(response, "<p>done</p>");
    };
    server().Get("/target", record);
    server().Post("/target", record);
    startServer();
    makeBrowser();
    load(url("/form"));
    // Item 1 is the submit input; item 0 is the field a, whose value 1 makes the body a=1.
    browser().document()->getElementsByTagName(QStringLiteral("input"))->item(1).click();
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(pageText(), QStringLiteral("done"));
    EXPECT_EQ(method, c.methodAfter);
    EXPECT_EQ(body, c.bodyAfter);
}

// 301, 302 and 303 turn the POST into a GET with no body; 307 and 308 repeat the POST with its
// body.
INSTANTIATE_TEST_SUITE_P(Statuses, RedirectedPost,
                         ::testing::Values(RedirectCase{301, "GET", ""}, RedirectCase{302, "GET", ""},
                                           RedirectCase{303, "GET", ""}, RedirectCase{307, "POST", "a=1"},
                                           RedirectCase{308, "POST", "a=1"}));

TEST_F(Engine, GivesUpAfterTooManyRedirects)
{
    std::atomic<int> hops{0};
    server().Get("/loop", [&hops](const auto&, auto& response) {
        ++hops;
        response.status = 302;
        response.set_header("Location", "/loop");
    });
    startServer();
    // With a redirect limit of 3, the first request and three follows make four hops before the
    // load ends as an empty page.
    makeBrowser({std::chrono::seconds(30), 1 << 20, 3});
    EXPECT_EQ(load(url("/loop")), QString());
    EXPECT_EQ(hops, 4);
}

TEST_F(Engine, FollowsAMetaRefresh)
{
    server().Get("/msg", [](const auto&, auto& response) {
        html(response, "<meta http-equiv=\"refresh\" content=\"0;url=next.php?a=1\"><p>欢迎回来</p>");
    });
    server().Get("/next.php", [](const auto&, auto& response) { html(response, "<p>index</p>"); });
    startServer();
    makeBrowser();
    browser().navigate(url("/msg"));
    ASSERT_TRUE(waitForCompletions(2));
    // The relative refresh url is resolved against the address of /msg.
    EXPECT_EQ(completions().at(1).at(0).toString(), url("/next.php?a=1"));
    EXPECT_EQ(pageText(), QStringLiteral("index"));
}

TEST_F(Engine, ANewNavigationCancelsAPendingMetaRefresh)
{
    std::atomic<int> refreshed{0};
    server().Get("/msg", [](const auto&, auto& response) {
        html(response, "<meta http-equiv=\"refresh\" content=\"1; url=/refreshed\"><p>wait</p>");
    });
    server().Get("/refreshed", [&refreshed](const auto&, auto& response) {
        ++refreshed;
        html(response, "<p>r</p>");
    });
    server().Get("/other", [](const auto&, auto& response) { html(response, "<p>other</p>"); });
    startServer();
    makeBrowser();
    load(url("/msg"));
    // The second load happens before the 1 s refresh delay runs out, so it must cancel the
    // refresh.
    EXPECT_EQ(load(url("/other")), QStringLiteral("other"));
    // Longer than the refresh delay: nothing else may arrive.
    EXPECT_FALSE(completions().wait(1800));
    EXPECT_EQ(refreshed, 0);
}

TEST_F(Engine, ANewNavigationAbandonsTheOneInFlight)
{
    auto gate = gatedPage(server(), "/slow", "<p>slow</p>");
    server().Get("/fast", [](const auto&, auto& response) { html(response, "<p>fast</p>"); });
    startServer();
    makeBrowser();
    browser().navigate(url("/slow"));
    // The second navigate is issued only once /slow is held at the gate, so the first load is
    // truly in flight.
    ASSERT_TRUE(gate->waitUntilEntered());
    browser().navigate(url("/fast"));
    ASSERT_TRUE(waitForCompletions(1));
    // The held response is released; its late arrival must neither add a completion nor replace
    // the page.
    gate->open();
    EXPECT_FALSE(completions().wait(500));
    EXPECT_EQ(completions().count(), 1);
    EXPECT_EQ(pageText(), QStringLiteral("fast"));
}

TEST_F(Engine, AFailedLoadIsAnEmptyDocumentThatRefreshRetries)
{
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        // The probe binds a free port and releases it when it leaves scope at the closing brace.
        testing_support::LoopbackHttpServer probe;
        probe.start();
        port = probe.port();
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1/index.php").arg(port);
    makeBrowser();
    EXPECT_EQ(load(address), QString());
    // A failed load still completes, under the address it tried, with an empty document.
    EXPECT_EQ(completions().last().at(0).toString(), address);
    EXPECT_EQ(browser().document()->links().length(), 0);

    testing_support::LoopbackHttpServer revived;
    revived.server().Get("/index.php", [](const auto&, auto& response) { html(response, "<p>back</p>"); });
    // The same port again, so refresh retries the address the failed load kept.
    revived.start(port);
    browser().refresh();
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(pageText(), QStringLiteral("back"));
    TearDown();  // the browser goes before the revived server
}

TEST_F(Engine, ATimedOutLoadFails)
{
    auto gate = gatedPage(server(), "/hang", "<p>late</p>");
    startServer();
    // A 300 ms timeout while the gate holds the handler, so the load fails with empty text;
    // opening the gate afterwards frees the server thread at once instead of after 20 s.
    makeBrowser({std::chrono::milliseconds(300), 1 << 20, 20});
    EXPECT_EQ(load(url("/hang")), QString());
    gate->open();
}

TEST_F(Engine, AResponseOverTheSizeCapFails)
{
    server().Get("/big", [](const auto&, auto& response) { html(response, "<p>" + std::string(20000, 'x')); });
    server().Get("/streamed", [](const auto&, auto& response) {
        response.set_chunked_content_provider("text/html", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 50000) {
                sink.done();
                return true;
            }
            const std::string chunk(1000, 'y');
            sink.write(chunk.data(), chunk.size());
            return true;
        });
    });
    server().Get("/small", [](const auto&, auto& response) { html(response, "<p>" + std::string(9000, 'z')); });
    startServer();
    // Cap of 10000 bytes: /big sends about 20 KB and fails; /streamed sends 1000-byte chunks to
    // 50000 bytes with no declared length and must fail too; /small sends 9003 bytes and loads,
    // its text being the 9000 letters.
    makeBrowser({std::chrono::seconds(30), 10000, 20});
    EXPECT_EQ(load(url("/big")), QString());
    EXPECT_EQ(load(url("/streamed")), QString());
    EXPECT_EQ(load(url("/small")).size(), 9000);
}

TEST_F(Engine, LoadsAPageOfFortyThousandElements)
{
    // Each of the 10000 rows holds a tr, two td and an a, four elements, so at least 40000
    // elements and 10000 links.
    std::string page = "<table>";
    for (int i = 0; i < 10000; ++i)
        page += "<tr><td><a href=\"t" + std::to_string(i) + "\">x</a></td><td>y</td></tr>";
    page += "</table>";
    server().Get("/large", [&page](const auto&, auto& response) { html(response, page); });
    startServer();
    makeBrowser();
    load(url("/large"));
    auto document = browser().document();
    EXPECT_GE(document->all().length(), 40000);
    EXPECT_EQ(document->links().length(), 10000);
    EXPECT_TRUE(document->links().item(9999).href().endsWith(QLatin1String("/t9999")));
    // The expected text shows cells joined by tabs and rows by newlines.
    EXPECT_TRUE(pageText().startsWith(QStringLiteral("x\ty\nx\ty")));
}

TEST_F(Engine, RefusesAPageNestedTooDeepAndParsesAnOrdinarilyDeepOne)
{
    std::string deep;
    // 200000 unclosed divs must be refused with an empty page, while 1000 nested divs must parse
    // into more than 1000 elements.
    for (int i = 0; i < 200000; ++i)
        deep += "<div>";
    server().Get("/deep", [&deep](const auto&, auto& response) { html(response, deep + "deep"); });
    server().Get("/nested", [](const auto&, auto& response) {
        std::string s;
        for (int i = 0; i < 1000; ++i)
            s += "<div>";
        html(response, s + "nested");
    });
    startServer();
    makeBrowser();
    EXPECT_EQ(load(url("/deep")), QString());
    EXPECT_EQ(load(url("/nested")), QStringLiteral("nested"));
    EXPECT_GT(browser().document()->all().length(), 1000);
}

TEST_F(Engine, RefreshAfterAFormPostReloadsWithGet)
{
    std::vector<std::string> methods;
    std::mutex mutex;
    // Handlers run on the server thread, so methods is only touched under the mutex.
    auto record = [&](const auto& request, auto& response) {
        const std::lock_guard lock(mutex);
        methods.push_back(request.method + " " + request.target);
        html(response, "<form method=post action=\"/act?x=1\"><input type=password name=p value=secret>"
                       "<button name=go value=1>go</button></form>");
    };
    server().Get("/act", record);
    server().Post("/act", record);
    startServer();
    makeBrowser();
    load(url("/act"));
    browser().document()->getElementsByTagName(QStringLiteral("BUTTON"))->click();
    ASSERT_TRUE(waitForCompletions(2));
    browser().refresh();
    ASSERT_TRUE(waitForCompletions(3));
    const std::lock_guard lock(mutex);
    // The POST goes to the form's action with its query, and the refresh then requests that
    // address with GET instead of posting again.
    EXPECT_EQ(methods, (std::vector<std::string>{"GET /act", "POST /act?x=1", "GET /act?x=1"}));
}

TEST_F(Engine, LoadsOnlyWebAddresses)
{
    server().Get("/msg", [](const auto&, auto& response) {
        html(response, "<meta http-equiv=refresh content=\"0;url=file:///etc/hostname\"><p>page</p>");
    });
    startServer();
    makeBrowser();
    // A file address loads nothing, and a meta refresh to one is ignored, so /msg completes only
    // once.
    EXPECT_EQ(load(QStringLiteral("file:///etc/hostname")), QString());
    EXPECT_EQ(load(url("/msg")), QStringLiteral("page"));
    EXPECT_FALSE(completions().wait(300)) << "a meta refresh to a file was followed";
}

TEST_F(Engine, DestroyingTheBrowserWithALoadInFlightDoesNotHang)
{
    auto gate = gatedPage(server(), "/hang", "<p>late</p>");
    startServer();
    makeBrowser().navigate(url("/hang"));
    // TearDown destroys the browser while the request is still held and must return without its
    // answer.
    gate->waitUntilEntered();
    TearDown();
    // Only then is the server thread released.
    gate->open();
    SUCCEED();
}

}  // namespace

// A page reloaded only to be judged keeps its signs and no document; a link
// of it is followed by its index, and the page that brings is a document again.
TEST_F(Engine, AReloadToJudgeKeepsTheSignsAndNoDocument)
{
    int visits = 0;
    server().Get("/index.php", [&visits](const auto&, auto& response) {
        ++visits;
        html(response, "<base href=\"/bbs/\"><p>欢迎回来 demo</p><input type=password>"
                       "<a href=\"logging.php?action=logout\">退出</a>");
    });
    server().Get("/bbs/logging.php", [](const auto&, auto& response) { html(response, "<p>bye</p>"); });
    startServer();
    makeBrowser();
    load(url("/index.php"));
    // The signs of the normal load, kept to compare with those of the judged reload.
    const std::shared_ptr<const browser::PageSigns> first = browser().signs();

    // Fetches the same address again; the result is signs only, with document() left null.
    browser().reloadToJudge();
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(browser().document(), nullptr);
    const std::shared_ptr<const browser::PageSigns> judged = browser().signs();
    ASSERT_TRUE(judged);
    EXPECT_NE(judged, first) << "a new page has new signs";
    // The signs hold the body text, the links resolved against the base href, and whether a
    // password input is present.
    EXPECT_EQ(judged->bodyText, QStringLiteral("欢迎回来 demo\n\n退出"));
    EXPECT_EQ(judged->links, QStringList{url("/bbs/logging.php?action=logout")});
    EXPECT_TRUE(judged->hasPasswordInput);

    // Link 0 of the judged page is followed, and the page it brings is a full document again.
    browser().followLink(0);
    ASSERT_TRUE(waitForCompletions(3));
    EXPECT_EQ(pageText(), QStringLiteral("bye"));
    EXPECT_EQ(browser().document()->links().length(), 0);
    browser().followLink(5);  // no such link: nothing happens
    EXPECT_FALSE(completions().wait(200));
}

// A meta refresh on a page only judged brings a page only judged.
TEST_F(Engine, AMetaRefreshOfAJudgedPageIsJudgedToo)
{
    int visits = 0;
    server().Get("/index.php", [&visits](const auto&, auto& response) {
        // The first visit serves a plain page; the second, made by the judged reload, serves a
        // meta refresh.
        html(response, ++visits == 1 ? "<p>index</p>" : "<meta http-equiv=refresh content=\"0;url=next.php\"><p>x</p>");
    });
    server().Get("/next.php", [](const auto&, auto& response) { html(response, "<p>refreshed</p>"); });
    startServer();
    makeBrowser();
    load(url("/index.php"));

    browser().reloadToJudge();
    ASSERT_TRUE(waitForCompletions(3));  // the reload and its refresh
    EXPECT_EQ(completions().last().at(0).toString(), url("/next.php"));
    EXPECT_EQ(pageText(), QStringLiteral("refreshed"));
    // The page the refresh brought is judged too, so there is still no document.
    EXPECT_EQ(browser().document(), nullptr);
}

// A navigate to the address a reload only judged is fetching starts over,
// so the page it brings has its document to fill in.
TEST_F(Engine, ANavigateDuringAJudgedReloadOfTheSameAddressKeepsTheDocument)
{
    server().Get("/login.php", [](const auto&, auto& response) { html(response, "<form><input type=password></form>"); });
    startServer();
    makeBrowser();
    load(url("/login.php"));

    browser().reloadToJudge();
    // A navigate to the address being reloaded starts over, so only one more completion arrives
    // and it carries a document.
    browser().navigate(url("/login.php"));
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_FALSE(completions().wait(300)) << "the abandoned reload completed too";
    EXPECT_EQ(completions().count(), 2);
    EXPECT_NE(browser().document(), nullptr);
}
