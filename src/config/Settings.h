#pragma once

#include "config/ForumProfile.h"

#include <QString>

namespace config {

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

// The program's addresses and the forum's profile. The sites are chosen at
// build time and may be overridden at run time; the forum's two paths come
// from its profile, the maker's are fixed. Tests build their own for their
// loopback servers.
struct Settings {
    QString forumLoginUrl;   // <forum>/<login page>, by default <forum>/logging.php?action=login
    QString forumLogoutUrl;  // <forum>/<logout link>, matched as session/ProfileAddress.h says
    QString makerHomeUrl;    // <maker>, no trailing slash
    QString adPageUrl;       // makerHomeUrl + /Advertising.htm
    QString versionFileUrl;  // makerHomeUrl + /version/quellon-online.txt
    ForumProfile profile;    // what the forum's pages say, and the two paths above

    // Composes the five addresses from the two sites and the forum's profile.
    static Settings forSites(const Sites& sites, const ForumProfile& profile = {});

    // The addresses this build was configured with.
    static Settings builtIn();
};

}  // namespace config
