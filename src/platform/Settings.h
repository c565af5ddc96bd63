#pragma once

#include <QString>

namespace platform {

// The program's built-in addresses. The paths are fixed; the two hosts are
// deployment values chosen at build time (QUELLON_FORUM_HOST,
// QUELLON_MAKER_HOST). Tests build their own for their loopback servers.
struct Settings {
    QString ForumLoginUrl;   // http://<forum>/logging.php?action=login
    QString ForumLogoutUrl;  // http://<forum>/logging.php?action=logout (a prefix of the logout link)
    QString MakerHomeUrl;    // http://<maker>, no trailing slash
    QString AdPageUrl;       // MakerHomeUrl + /Advertising.htm
    QString VersionFileUrl;  // MakerHomeUrl + /version/quellon-online.txt

    // Composes the five addresses from a forum and a maker host (host or host:port).
    static Settings forHosts(const QString& forumHost, const QString& makerHost);

    // The addresses this build was configured with.
    static Settings builtIn();
};

}  // namespace platform
