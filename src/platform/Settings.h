#pragma once

#include <QString>

namespace platform {

// Where the forum and the maker's site are: scheme, host, optional port and
// path, without a trailing slash ("https://bbs.example.org",
// "http://127.0.0.1:8780"). Every address of Settings is composed from them.
struct Sites {
    QString forum;
    QString maker;

    // The sites this build was configured with (QUELLON_FORUM_HOST,
    // QUELLON_MAKER_HOST), both over http.
    static Sites builtIn();
};

// The program's addresses. The paths are fixed; the sites are chosen at build
// time and may be overridden at run time. Tests build their own for their
// loopback servers.
struct Settings {
    QString ForumLoginUrl;   // <forum>/logging.php?action=login
    QString ForumLogoutUrl;  // <forum>/logging.php?action=logout (a prefix of the logout link)
    QString MakerHomeUrl;    // <maker>, no trailing slash
    QString AdPageUrl;       // MakerHomeUrl + /Advertising.htm
    QString VersionFileUrl;  // MakerHomeUrl + /version/quellon-online.txt

    // Composes the five addresses from the two sites.
    static Settings forSites(const Sites& sites);

    // Composes the five addresses from a forum and a maker host (host or
    // host:port), both over http.
    static Settings forHosts(const QString& forumHost, const QString& makerHost);

    // The addresses this build was configured with.
    static Settings builtIn();
};

}  // namespace platform
