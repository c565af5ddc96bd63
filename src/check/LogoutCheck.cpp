/*
 * Runs the steps after a login attempt on one CheckContext. run settles on the member's page,
 * reloads it as a keep-alive and checks it for member signs. checkLogoutLink then picks a link,
 * logOut follows it and submits a confirmation form when the answer shows one, and judgeGuestPage
 * reloads the member's page looking for guest signs. logOutAfterFailure reaches the same
 * checkLogoutLink and logOut from the home page instead. Every outcome becomes a finding through
 * m_context.add, named by the profile key it concerns.
 */
#include "check/LogoutCheck.h"

#include "browser/contract/Error.h"
#include "browser/contract/WebAddress.h"
#include "check/CheckLog.h"
#include "check/LinkCandidates.h"
#include "check/ProfileProposal.h"
#include "platform/PrintableText.h"
#include "session/LogoutConfirmation.h"
#include "session/ProfileAddress.h"

namespace check {

namespace {

namespace keys = config::profile_keys;

// What shows the member on a page, for a finding.
QString memberSignsShown(const session::PageVerdict& page, const QString& account)
{
    QStringList signs;
    // With both signs the text reads "the welcome <phrase> and a link matching logout-link"; with
    // neither it is empty.
    if (page.greets(account))
        signs << QStringLiteral("the welcome %1").arg(page.welcomePhrase());
    if (page.linksToLogout())
        signs << QStringLiteral("a link matching logout-link");
    return signs.join(QStringLiteral(" and "));
}

// Names each guest sign the verdict reports, in a fixed order (password input, login-page link,
// guest phrase), joined by commas; the text is empty when none holds.
QString guestSignsShown(const session::PageVerdict& page)
{
    QStringList signs;
    if (page.hasPasswordInput())
        signs << QStringLiteral("a password input");
    if (page.linksToLoginPage())
        signs << QStringLiteral("a link matching login-page");
    if (!page.guestPhrase().isEmpty())
        signs << QStringLiteral("the guest phrase %1").arg(page.guestPhrase());
    return signs.join(QStringLiteral(", "));
}

}  // namespace

// Only a reference is kept, so the context must outlive the check.
LogoutCheck::LogoutCheck(CheckContext& context)
    : m_context(context)
{
}

// The member's page: the one the login's answer moves on to by itself, when
// the answer itself has no logout link.
void LogoutCheck::run(const QString& account, LoginAnswer answer)
{
    // A login's answer usually moves on by itself; where it does not, or
    // stays at the login page's address, the home page is the member's page.
    m_context.load([] {}, CheckContext::FollowUpWaitLimit);
    // Queries are dropped before comparing, so an answer that stays at the login page's path with
    // another query still counts as the login page and sends the check to the home page.
    if (m_context.pageAddress.adjusted(QUrl::RemoveQuery) == m_context.loginAddress.adjusted(QUrl::RemoveQuery))
        m_context.navigate(m_context.home());
    // Taken after any move to the home page: the keep-alive, the logout and the final reload all
    // use this address.
    const QUrl memberPage = m_context.pageAddress;

    // A keep-alive reloads the page the member is on.
    if (!m_context.load([this] { m_context.forum.refresh(); })) {
        m_context.add(Finding::Result::Fail, keys::LogoutLink,
                      QStringLiteral("a keep-alive reload of %1 brought no page").arg(memberPage.toString()));
    } else if (const session::PageVerdict reloaded = m_context.verdict(); reloaded.showsMemberSigns(account)) {
        // A logout link is the stronger sign, so the finding goes under logout-link when the link
        // is there, else under welcome-phrases, where only the welcome showed.
        m_context.add(Finding::Result::Ok, reloaded.linksToLogout() ? keys::LogoutLink : keys::WelcomePhrases,
                      QStringLiteral("a keep-alive reload of %1 shows member signs: %2")
                          .arg(memberPage.toString(), memberSignsShown(reloaded, account)));
    } else {
        m_context.add(Finding::Result::Fail, keys::LogoutLink,
                      QStringLiteral(
                          "a keep-alive reload of %1 shows no member signs (none of welcome-phrases naming %2, no link "
                          "matching logout-link), so the session would not count as online; it has %3")
                          .arg(memberPage.toString(), account, quotedExcerpt(m_context.text(), account)));
    }
    // Text of the page as the keep-alive left it, kept so that judgeGuestPage can look for a line
    // the guest page shows that this page does not.
    const QString memberText = m_context.text();

    // checkLogoutLink reports its own finding on the link; the findings below add what a missing
    // link means for the login.
    const std::optional<QUrl> link = checkLogoutLink();
    if (!link) {
        // A login answer that was not recognised, plus no logout link, points to a refused login
        // rather than to a wrong logout-link.
        if (answer == LoginAnswer::NotRecognised) {
            qCInfo(checkLog) << "no link logs out either: the login probably did not succeed";
            m_context.add(
                Finding::Result::Fail, keys::LogoutLink,
                QStringLiteral("the login shows no member signs and no link to log out: it was probably not accepted"));
        } else {
            m_context.add(Finding::Result::Fail, keys::LogoutLink,
                          QStringLiteral(
                              "the logout is not confirmed: no link logs out, so %1 may still be logged in; log out in "
                              "a browser")
                              .arg(account));
        }
        return;
    }
    logOut(account, *link, memberPage, memberText);
}

void LogoutCheck::logOutAfterFailure(const QString& account)
{
    // Starts from the home page, since the failing step may have left the browser on any page; a
    // browser::Error anywhere on the way becomes a finding instead of escaping.
    try {
        if (m_context.navigate(m_context.home())) {
            if (const std::optional<QUrl> link = checkLogoutLink()) {
                logOut(account, *link, m_context.pageAddress, m_context.text());
                return;
            }
        }
        m_context.add(Finding::Result::Fail, keys::LogoutLink,
                      QStringLiteral(
                          "the logout is not confirmed: no link to log out with, so %1 may still be logged in; log out "
                          "in a browser")
                          .arg(account));
    } catch (const browser::Error& failure) {
        m_context.add(
            Finding::Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed (%1), so %2 may still be logged in; log out in a browser")
                .arg(QString::fromUtf8(failure.what()), account));
    }
}

// The link that logs out: the one matching logout-link, else the first
// that says log out. Reports both, quoting the candidates when the profile's
// address matches nothing.
std::optional<QUrl> LogoutCheck::checkLogoutLink()
{
    // The profile's logout address, which matchesProfileAddress compares to each link by path and
    // the query parameters it names.
    const QUrl logoutAddress(m_context.settings.forumLogoutUrl);
    const std::shared_ptr<browser::Document> page = m_context.forum.document();
    // With no document there is no link and no finding here; the caller reports the missing link.
    if (!page)
        return std::nullopt;
    browser::ElementCollection& links = page->links();
    const int count = links.length();
    for (int index = 0; index < count; ++index) {
        QUrl address;
        // A link whose href cannot be read is skipped, and the search goes on.
        try {
            address = QUrl(links.item(index).href());
        } catch (const browser::Error&) {
            continue;
        }
        // The first matching link in document order wins.
        if (session::matchesProfileAddress(address, logoutAddress)) {
            m_context.add(Finding::Result::Ok, keys::LogoutLink,
                          QStringLiteral("the member page links to %1").arg(platform::printable(address.toString())));
            return address;
        }
    }
    // Fallback: the links that say log out, as logoutCandidates orders them; the first one is
    // used.
    const std::vector<CandidateLink> candidates = logoutCandidates(*page, m_context.forumAddress);
    if (candidates.empty()) {
        m_context.add(Finding::Result::Fail, keys::LogoutLink,
                      QStringLiteral("no link on the member page matches %1, and none says log out; it has %2")
                          .arg(m_context.settings.forumLogoutUrl, quotedExcerpt(m_context.text())));
        return std::nullopt;
    }
    // Still a Fail even though a link is returned, because logout-link as configured matched
    // nothing.
    m_context.add(Finding::Result::Fail, keys::LogoutLink,
                  QStringLiteral("no link on the member page matches %1; the links that say log out:")
                      .arg(m_context.settings.forumLogoutUrl),
                  quoted(candidates));
    // The proposal takes the candidate's path below the forum's path: forum /bbs/ and link
    // /bbs/member.php?mod=logout&formhash=x gives member.php?mod=logout, since formhash is dropped
    // by name.
    if (const std::optional<QString> path = profilePathOf(candidates.front().address, m_context.forumAddress))
        m_context.proposal.logoutLink = *path;
    return candidates.front().address;
}

// Follows the logout link, submits the confirmation the forum asks for, and
// judges the member's page again: only guest signs confirm the logout.
void LogoutCheck::logOut(const QString& account, const QUrl& link, const QUrl& memberPage, const QString& memberText)
{
    qCInfo(checkLog).noquote() << "logging out through" << browser::addressForLog(link);
    // A false result means no page came after the click, so neither the confirmation nor the guest
    // page can be judged.
    if (!m_context.clickLink(link)) {
        m_context.add(
            Finding::Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: the forum did not answer the logout link, so %1 may still be "
                           "logged in")
                .arg(account));
        return;
    }
    // The verdict on the logout's answer decides whether a confirmation form is looked for.
    const session::PageVerdict answer = m_context.verdict();
    // Holds the document while its form is submitted.
    const std::shared_ptr<browser::Document> page = m_context.forum.document();
    // A confirmation is looked for only when the answer is not plainly a guest page, or still
    // shows member signs; a clean guest answer goes straight to the judgement.
    if (page && (!answer.showsGuestView() || answer.showsMemberSigns(account))) {
        if (browser::Element* confirm = session::findLogoutConfirmation(*page, m_context.pageAddress, link)) {
            m_context.add(Finding::Result::Ok, keys::LogoutLink,
                          QStringLiteral("the logout link asks for a confirmation (%1); its form is submitted")
                              .arg(quotedExcerpt(m_context.text())));
            // The result of load is not checked: judgeGuestPage navigates on its own and judges
            // whatever follows.
            m_context.load([confirm] { confirm->click(); });
        }
    }
    judgeGuestPage(account, memberPage, memberText);
}

// The member's page loaded again after the logout: what a session sees
// when the forum forgot its login. Guest signs there prove both the logout
// and that guest pages are recognised.
void LogoutCheck::judgeGuestPage(const QString& account, const QUrl& memberPage, const QString& memberText)
{
    // Read before navigating, since the next navigate replaces the page this verdict describes.
    const bool answerShowsGuest
        = m_context.verdict().showsGuestView() && !m_context.verdict().showsMemberSigns(account);
    if (!m_context.navigate(memberPage)) {
        m_context.add(
            Finding::Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: %1 brought no page after it").arg(memberPage.toString()));
        return;
    }
    const session::PageVerdict after = m_context.verdict();
    const QString afterText = m_context.text();
    // The proposed profile's verdict counts too, so a member sign that only the proposal's phrases
    // see also blocks a confirmation.
    if (after.showsMemberSigns(account) || m_context.proposedVerdict().showsMemberSigns(account)) {
        m_context.add(
            Finding::Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: after it %1 still shows member signs, so %2 may still be "
                           "logged in; log out in a browser; it has %3")
                .arg(memberPage.toString(), account, quotedExcerpt(afterText, account)));
        return;
    }
    // The finding is credited to guest-phrases when a guest phrase was found, else to login-page.
    if (after.showsGuestView()) {
        m_context.add(
            Finding::Result::Ok, after.guestPhrase().isEmpty() ? keys::LoginPage : keys::GuestPhrases,
            QStringLiteral("after the logout %1 shows guest signs (%2): the logout is confirmed and guest pages are "
                           "recognised")
                .arg(memberPage.toString(), guestSignsShown(after)));
        return;
    }
    // Where the proposed login-page already tells the guest's page, that is the key to change.
    const bool proposedLoginPageTells = m_context.proposedVerdict().showsGuestView();
    // A guest phrase is proposed only when login-page cannot already tell the page apart. It is
    // the first short line the guest page shows that the member page did not.
    if (!proposedLoginPageTells) {
        if (const std::optional<QString> phrase = phraseNotIn(afterText, memberText))
            m_context.proposal.guestPhrases = {*phrase};
    }
    m_context.add(
        Finding::Result::Fail, proposedLoginPageTells ? keys::LoginPage : keys::GuestPhrases,
        QStringLiteral("after the logout %1 shows neither member nor guest signs (no password input, no link matching "
                       "login-page, none of guest-phrases), so a forgotten login would go unnoticed; it has %2")
            .arg(memberPage.toString(), quotedExcerpt(afterText)));
    // The login page tells whether the logout itself happened.
    const bool loginFormOffered = m_context.navigate(m_context.loginAddress) && m_context.verdict().hasPasswordInput()
        && !m_context.verdict().showsMemberSigns(account);
    // The logout itself still counts as confirmed when the logout's answer showed guest signs, or
    // when the login page offers a password input without member signs. The && chain skips both
    // verdict checks when navigate fails.
    if (answerShowsGuest || loginFormOffered)
        m_context.add(
            Finding::Result::Ok, keys::LogoutLink,
            QStringLiteral("the logout is confirmed: %1 shows guest signs")
                .arg(answerShowsGuest ? QStringLiteral("the logout's answer") : platform::printable(m_context.loginAddress.toString())));
    else
        m_context.add(
            Finding::Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: no page after it shows guest signs, so %1 may still be logged "
                           "in; log out in a browser")
                .arg(account));
}

}  // namespace check
