/*
 * Checks the login page the settings name and prepares the real login. run loads that page and
 * reports a forum that answered from another address. When no password input shows, it falls back
 * to a login link on the home page, then judges the login-page phrases and the form's fields and
 * submit control. Each mismatch adds a Fail finding and, where the page allows, writes a better
 * value into the proposal. run's result, canLogIn under the proposal, decides in ForumCheck
 * whether a login is tried.
 */
#include "check/LoginPageCheck.h"

#include "browser/contract/ElementTags.h"
#include "check/FormListing.h"
#include "check/InputNames.h"
#include "check/LinkCandidates.h"
#include "check/ProfileProposal.h"
#include "platform/PrintableText.h"
#include "session/LoginButton.h"
#include "session/LoginFields.h"

namespace check {

namespace {

namespace keys = config::profile_keys;

// The fields a login form proposes: the name of its password input, and of
// the first text or email input of the same form.
void proposeFields(browser::Document& page, config::ForumProfile& proposal)
{
    const browser::Element* loginForm = nullptr;
    browser::ElementCollection& all = page.all();
    const int count = all.length();
    // The first loop stops once loginForm is set; the first named password input sets
    // passwordField and picks the form to search.
    for (int index = 0; index < count && !loginForm; ++index) {
        const browser::Element& element = all.item(index);
        if (session::isPasswordInput(element) && !element.name().isEmpty()) {
            // A password input outside any form leaves loginForm null, so the search goes on and a
            // later named password input replaces passwordField.
            loginForm = element.form();
            proposal.passwordField = element.name();
        }
    }
    // Runs only when a form was found; the first named text or email INPUT of that form, in page
    // order, becomes usernameField, even if it comes after the password input.
    for (int index = 0; index < count && loginForm; ++index) {
        const browser::Element& element = all.item(index);
        const QString type = element.controlType();
        if (element.form() == loginForm && browser::hasTag(element, browser::InputTag) && !element.name().isEmpty()
            && (type == QLatin1String("text") || type == QLatin1String("email"))) {
            proposal.usernameField = element.name();
            return;
        }
    }
}

}  // namespace

LoginPageCheck::LoginPageCheck(CheckContext& context)
    : m_context(context)
{
}

bool LoginPageCheck::run()
{
    const QUrl requested(m_context.settings.forumLoginUrl);
    // A failed load and a page with no text are treated alike, as no page.
    if (!m_context.navigate(requested) || m_context.text().isEmpty()) {
        m_context.add(
            Finding::Result::Fail, keys::LoginPage,
            QStringLiteral("%1 brought no page (the quellon.browser log line says why)").arg(requested.toString()));
        return false;
    }
    // Compared as QUrls, so any difference, such as http becoming https or an added path, counts
    // as a move.
    if (m_context.pageAddress != requested)
        reportMovedForum(requested, m_context.pageAddress);
    // From here on, the login address is where the page really came from, not the one requested.
    m_context.loginAddress = m_context.pageAddress;
    if (!m_context.verdict().hasPasswordInput()) {
        // Quoted and listed before findLoginPageFromHome navigates away, because they describe the
        // requested page.
        const QString shown = quotedExcerpt(m_context.text());
        const QStringList forms = m_context.forum.document() ? formListing(*m_context.forum.document()) : QStringList();
        if (!findLoginPageFromHome()) {
            m_context.add(
                Finding::Result::Fail, keys::LoginPage,
                QStringLiteral("%1 shows no login form (no password input), and no link of the forum's home page "
                               "leads to one; it has %2")
                    .arg(requested.toString(), shown),
                forms);
            return false;
        }
    }

    const config::ForumProfile& profile = m_context.settings.profile;
    const QString page = m_context.text();
    // After the fallback, the current page is the linked login page, so the phrases are judged
    // there.
    if (const session::PageVerdict shown = m_context.verdict(); shown.showsLoginPage()) {
        m_context.add(Finding::Result::Ok, keys::LoginPagePhrases,
                      QStringLiteral("the login page shows %1").arg(shown.loginPagePhrase()));
    } else {
        m_context.add(
            Finding::Result::Fail, keys::LoginPagePhrases,
            QStringLiteral("%1 shows none of %2; it has %3")
                .arg(platform::printable(m_context.loginAddress.toString()), listed(profile.loginPagePhrases), quotedExcerpt(page)));
        // The proposal changes only when the page has a common login phrase; otherwise the
        // profile's phrases stay.
        if (const std::optional<QString> phrase = commonLoginPagePhrase(page))
            m_context.proposal.loginPagePhrases = {*phrase};
    }
    checkLoginForm();
    // canLogIn judges with the proposal, so fields proposed by checkLoginForm can still make the
    // login possible.
    return m_context.canLogIn();
}

// A forum whose login page answers from another address: a 301 to /bbs/ or
// to https. Pages there link to the new address, which the profile's
// addresses composed after the old one never match.
void LoginPageCheck::reportMovedForum(const QUrl& requested, const QUrl& loaded)
{
    const QString suffix = QLatin1Char('/') + m_context.settings.profile.loginPage;
    const QString address = loaded.toString(QUrl::FullyEncoded);
    // The move counts as a moved forum only when the loaded address still ends with the login
    // page's path; any other redirect is reported as a login-page mismatch.
    if (address.endsWith(suffix)) {
        m_context.movedForum = address.chopped(suffix.size());
        // Later addresses, such as home() and the proposed login and logout addresses, are built
        // under the new forum address.
        m_context.forumAddress = QUrl(*m_context.movedForum);
        m_context.add(Finding::Result::Fail, QStringLiteral("forum"),
                      QStringLiteral("%1 moved to %2: start with --forum %3 (forum=%3 in the [General] section)")
                          .arg(requested.toString(), loaded.toString(), *m_context.movedForum));
        return;
    }
    m_context.add(Finding::Result::Fail, keys::LoginPage,
                  QStringLiteral("%1 led to %2").arg(requested.toString(), loaded.toString()));
    // The proposal's loginPage changes only when profilePathOf yields a path under forumAddress.
    if (const std::optional<QString> path = profilePathOf(loaded, m_context.forumAddress))
        m_context.proposal.loginPage = *path;
}

// The login form through the forum's home page, when the login page in
// force shows none: the first of its links that says log in and leads to a
// page with a password input.
bool LoginPageCheck::findLoginPageFromHome()
{
    // Each candidate's navigation replaces the current page, so after a failed search the browser
    // rests on the last page loaded.
    if (!m_context.navigate(m_context.home()) || !m_context.forum.document())
        return false;
    const std::vector<CandidateLink> candidates = loginCandidates(*m_context.forum.document(), m_context.forumAddress);
    for (const CandidateLink& candidate : candidates) {
        if (!m_context.navigate(candidate.address) || !m_context.verdict().hasPasswordInput())
            continue;
        const std::optional<QString> path = profilePathOf(candidate.address, m_context.forumAddress);
        // Still a Fail, because the configured page lacked the form even though another page has
        // one.
        m_context.add(Finding::Result::Fail, keys::LoginPage,
                      QStringLiteral("%1 shows no login form; the forum's home page links to one at %2 (\"%3\")")
                          .arg(m_context.settings.forumLoginUrl, candidate.address.toString(),
                               platform::printable(candidate.text)));
        if (path)
            m_context.proposal.loginPage = *path;
        // The real login returns to this address, for example after --check-refusal.
        m_context.loginAddress = candidate.address;
        return true;
    }
    return false;
}

void LoginPageCheck::checkLoginForm()
{
    const config::ForumProfile& profile = m_context.settings.profile;
    const std::shared_ptr<browser::Document> page = m_context.forum.document();
    const session::LoginFields fields = session::findLoginFields(*page, profile);
    const QString inputNames = listInputNames(*page);
    // Both an account input and a password input must be found with the profile's names.
    const bool fieldsHold = !fields.accountInputs.empty() && !fields.passwordInputs.empty();
    // The forms are quoted once, under the last field that is not there.
    const QStringList forms = fieldsHold ? QStringList() : formListing(*page);
    const auto fieldFinding = [&](const QString& key, bool found, const QString& kind, const QString& name,
                                  const QStringList& quotes) {
        if (found)
            m_context.add(Finding::Result::Ok, key,
                          QStringLiteral("the login page has a %1 named %2").arg(kind, platform::printable(name)));
        else
            m_context.add(Finding::Result::Fail, key,
                          QStringLiteral("the login page has no %1 named %2; its inputs are named: %3")
                              .arg(kind, platform::printable(name), inputNames),
                          quotes);
    };
    fieldFinding(keys::UsernameField, !fields.accountInputs.empty(), QStringLiteral("field"), profile.usernameField,
                 fields.passwordInputs.empty() ? QStringList() : forms);
    fieldFinding(keys::PasswordField, !fields.passwordInputs.empty(), QStringLiteral("password field"),
                 profile.passwordField, forms);
    // Fields are proposed only when the names in force fail, so a matching profile keeps its
    // names.
    if (!fieldsHold)
        proposeFields(*page, m_context.proposal);

    // With no submit control, canLogIn also returns false, so run reports that no login can be
    // tried.
    if (const browser::Element* button = session::findLoginButton(*page))
        m_context.add(
            Finding::Result::Ok, keys::LoginPage,
            QStringLiteral("%1 has a submit control (%2)").arg(platform::printable(m_context.loginAddress.toString()), button->tagName()));
    else
        m_context.add(Finding::Result::Fail, keys::LoginPage,
                      QStringLiteral("%1 has no submit control in its login form (a BUTTON, or an INPUT of type "
                                     "submit or image, in the form that holds the password field); the login is "
                                     "not sent")
                          .arg(platform::printable(m_context.loginAddress.toString())));
}

}  // namespace check
