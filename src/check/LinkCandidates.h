#pragma once

#include "browser/contract/WebBrowser.h"

#include <QString>
#include <QUrl>

#include <vector>

namespace check {

// A link of the page that --check quotes or follows: its text on one line
// and its address.
struct CandidateLink {
    QString text;
    QUrl address;
};

// The page's links whose text or address says log out (退出, 注销, 登出, log
// out, sign out, logout …), or log in (登录, 登入, log in, sign in, login …),
// on the forum's origin, in page order, each address once. Links whose
// address or text cannot be read are passed over.
std::vector<CandidateLink> logoutCandidates(browser::Document& page, const QUrl& forum);
std::vector<CandidateLink> loginCandidates(browser::Document& page, const QUrl& forum);

// "退出 http://…/logging.php?action=logout&formhash=…" for each, at most
// the first few, then how many more there are.
QStringList quoted(const std::vector<CandidateLink>& links);

}  // namespace check
