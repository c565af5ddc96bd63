// A forum whose login form posts to another port of its own host, over http,
// next to the maker's site, for the tests that run the real programs against
// it. With a certificate the forum itself answers https, so the form would
// also go from https to http. Prints the forum's, the other port's and the
// maker's addresses, then one line for every request that reaches the other
// port, and serves until it is ended.
//
//   form_elsewhere_forum [--tls-cert FILE --tls-key FILE]
#include "LoopbackHttpServer.h"
#include "MakerSite.h"

#include <csignal>
#include <optional>
#include <cstdio>
#include <string>

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    std::optional<testing_support::TlsFiles> tls;
    if (argc == 5 && std::string(argv[1]) == "--tls-cert" && std::string(argv[3]) == "--tls-key") {
        tls = testing_support::TlsFiles{argv[2], argv[4]};
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: form_elsewhere_forum [--tls-cert FILE --tls-key FILE]\n");
        return 2;
    }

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

    testing_support::LoopbackHttpServer forum = tls ? testing_support::LoopbackHttpServer(*tls)
                                                   : testing_support::LoopbackHttpServer();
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
