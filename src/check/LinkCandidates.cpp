/*
 * Picks out the page's links whose text or address matches log-in or log-out wording, through one
 * shared filter. Only links on the forum's origin are kept, and only the first link for each
 * address. quoted turns the found links into printable lines, at most eight of them.
 */
#include "check/LinkCandidates.h"

#include "browser/contract/Error.h"
#include "browser/contract/WebAddress.h"
#include "platform/PrintableText.h"

#include <QRegularExpression>

#include <algorithm>

namespace check {

namespace {

constexpr std::size_t QuotedLinks = 8;

std::vector<CandidateLink> linksSaying(browser::Document& page, const QUrl& forum, const QRegularExpression& words)
{
    std::vector<CandidateLink> found;
    browser::ElementCollection& links = page.links();
    const int count = links.length();
    for (int index = 0; index < count; ++index) {
        CandidateLink link;
        try {
            // A browser::Error on either read skips only this link; the remaining links are still
            // examined.
            link.address = QUrl(links.item(index).href());
            link.text = links.item(index).innerText().simplified();
        } catch (const browser::Error&) {
            continue;
        }
        // Either the text or the address may match, so a link reading "退出" and one whose href
        // contains "logout" both qualify.
        const bool says = words.match(link.text).hasMatch() || words.match(link.address.toString()).hasMatch();
        const bool seen = std::any_of(found.begin(), found.end(),
                                      [&link](const CandidateLink& other) { return other.address == link.address; });
        // Duplicates are judged by QUrl equality, so the first link in page order is kept.
        if (says && !seen && browser::isSameOrigin(link.address, forum))
            found.push_back(std::move(link));
    }
    return found;
}

}  // namespace

std::vector<CandidateLink> logoutCandidates(browser::Document& page, const QUrl& forum)
{
    static const QRegularExpression words(
        QStringLiteral("退出|注销|登出|log\\s*-?\\s*out|log\\s*-?\\s*off|sign\\s*-?\\s*out|sign\\s*-?\\s*off"),
        QRegularExpression::CaseInsensitiveOption);
    return linksSaying(page, forum, words);
}

std::vector<CandidateLink> loginCandidates(browser::Document& page, const QUrl& forum)
{
    static const QRegularExpression words(QStringLiteral("登录|登入|登陆|log\\s*-?\\s*in|sign\\s*-?\\s*in"),
                                          QRegularExpression::CaseInsensitiveOption);
    return linksSaying(page, forum, words);
}

QStringList quoted(const std::vector<CandidateLink>& links)
{
    QStringList lines;
    for (std::size_t index = 0; index < std::min(links.size(), QuotedLinks); ++index)
        lines << platform::printable(QLatin1Char('"') + links[index].text + QStringLiteral("\" ")
                                     + links[index].address.toString());
    // For example, 11 links give eight lines, then "… and 3 more".
    if (links.size() > QuotedLinks)
        lines << QStringLiteral("… and %1 more").arg(links.size() - QuotedLinks);
    return lines;
}

}  // namespace check
