// A forum whose login form posts to another port of its own host, next to the
// maker's site, for the tests that run the real programs against it. Prints
// the forum's, the other port's and the maker's addresses, then one line for
// every request that reaches the other port, and serves until it is ended.
//
//   form_elsewhere_forum
#include "LoopbackHttpServer.h"
#include "MakerSite.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main()
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    testing_support::MakerSite maker;
    testing_support::LoopbackHttpServer elsewhere;
    elsewhere.server().set_logger([](const httplib::Request& request, const httplib::Response&) {
        say("received " + request.method + ' ' + request.path);
    });
    elsewhere.server().Get(".*", [](const auto&, auto& response) { response.set_content("<p>got it</p>", "text/html"); });
    elsewhere.server().Post(".*", [](const auto&, auto& response) { response.set_content("<p>got it</p>", "text/html"); });
    elsewhere.start();

    testing_support::LoopbackHttpServer forum;
    const std::string action = elsewhere.baseUrl() + "/logging.php?action=login";
    forum.server().Get("/logging.php", [&action](const auto&, auto& response) {
        response.set_content("<html><head><meta charset=utf-8><title>登录</title></head><body>"
                             "<form method=post action=\"" + action + "\">"
                             "<input name=username><input type=password name=password>"
                             "<button type=submit name=loginsubmit value=true>登录</button></form>"
                             "<a href=\"/lostpw\">找回密码</a></body></html>",
                             "text/html; charset=utf-8");
    });
    forum.start();

    say("forum " + forum.baseUrl());
    say("elsewhere " + elsewhere.baseUrl());
    say("maker " + maker.homeUrl());
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
