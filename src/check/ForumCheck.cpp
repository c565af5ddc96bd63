#include "check/ForumCheck.h"

#include "browser/Error.h"
#include "browser/PageText.h"
#include "browser/WebAddress.h"
#include "check/CheckLog.h"
#include "check/FormListing.h"
#include "check/LinkCandidates.h"
#include "check/PageWait.h"
#include "check/ProfileProposal.h"
#include "credentials/SecretText.h"
#include "platform/PrintableText.h"
#include "session/LoginButton.h"
#include "session/LoginFields.h"
#include "session/LogoutConfirmation.h"
#include "session/ProfileAddress.h"
#include "session/TextExcerpt.h"

namespace check {

namespace {

namespace keys = platform::profile_keys;
using Result = Finding::Result;

// How much of a page a failure quotes.
constexpr int ExcerptLength = 80;
const QString InputTag = QStringLiteral("INPUT");
// Sent by --check-refusal in place of the password: no account has it.
const QString WrongPassword = QStringLiteral("quellon-check-wrong-password-0");

// The text around a word that matters, or the page's start, quoted.
QString excerpt(const QString& text, const QString& around = {})
{
    if (text.simplified().isEmpty())
        return QStringLiteral("an empty page");
    return QLatin1Char('"') + session::excerptAround(text, around, ExcerptLength) + QLatin1Char('"');
}

QString listed(const QStringList& items)
{
    return items.isEmpty() ? QStringLiteral("none") : items.join(QStringLiteral(", "));
}

// The names of the page's named INPUT elements, each once, for a field
// that is not there.
QStringList inputNamesOf(browser::Document& page)
{
    QStringList names;
    browser::ElementCollection& all = page.All();
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        const browser::Element& element = all.item(index);
        if (element.tagName().toUpper() == InputTag && !element.Name().isEmpty() && !names.contains(element.Name()))
            names.append(platform::printable(element.Name()));
    }
    return names;
}

// The forum's address the settings were composed from: the login page's
// address without "/" and the login page's path.
QUrl forumAddressOf(const platform::Settings& settings)
{
    return QUrl(settings.ForumLoginUrl.chopped(settings.profile.loginPage.size() + 1));
}

// The forum's home page: its address with a "/" after it.
QUrl homeOf(const QUrl& forum)
{
    QUrl home = forum;
    home.setPath(forum.path() + QLatin1Char('/'));
    return home;
}

// The fields a login form proposes: the name of its password input, and of
// the first text or email input of the same form.
void proposeFields(browser::Document& page, platform::ForumProfile& proposal)
{
    const browser::Element* loginForm = nullptr;
    browser::ElementCollection& all = page.All();
    const int count = all.length();
    for (int index = 0; index < count && !loginForm; ++index) {
        const browser::Element& element = all.item(index);
        if (session::isPasswordInput(element) && !element.Name().isEmpty()) {
            loginForm = element.form();
            proposal.passwordField = element.Name();
        }
    }
    for (int index = 0; index < count && loginForm; ++index) {
        const browser::Element& element = all.item(index);
        const QString type = element.controlType();
        if (element.form() == loginForm && element.tagName().toUpper() == InputTag && !element.Name().isEmpty()
            && (type == QLatin1String("text") || type == QLatin1String("email"))) {
            proposal.usernameField = element.Name();
            return;
        }
    }
}

// What shows the member on a page, for a finding.
QString memberSignsShown(const session::PageVerdict& page, const QString& account)
{
    QStringList signs;
    if (page.greets(account))
        signs << QStringLiteral("the welcome %1").arg(page.welcomePhrase());
    if (page.linksToLogout())
        signs << QStringLiteral("a link matching logout-link");
    return signs.join(QStringLiteral(" and "));
}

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

ForumCheck::ForumCheck(browser::WebBrowser& forum, const platform::Settings& settings)
    : m_forum(forum)
    , m_settings(settings)
{
}

CheckReport ForumCheck::run(std::optional<session::Account> account, bool sendWrongLogin)
{
    m_findings.clear();
    m_proposal = m_settings.profile;
    m_movedForum.reset();
    m_forumAddress = forumAddressOf(m_settings);
    m_loginAddress = QUrl(m_settings.ForumLoginUrl);

    const bool loginPossible = checkLoginPage();
    CheckReport report;
    if (!account) {
        skipWithoutAccount();
    } else if (!loginPossible) {
        credentials::wipe(account->password);
        qCInfo(checkLog) << "no login form to fill: the login is not tried";
        skipWithoutAccount();
    } else {
        report.accountChecked = true;
        if (sendWrongLogin)
            checkRefusal(account->name);
        else
            add(Result::NotChecked, keys::FailurePhrases,
                QStringLiteral("a refusal was not tried (--check-refusal sends one wrong login to see it)"));
        if (canLogIn() && submitLogin(*account))
            checkLoggedIn(account->name);
        credentials::wipe(account->password);
    }
    report.findings = std::move(m_findings);
    report.proposedSection = proposedSection(m_proposal, m_movedForum);
    return report;
}

bool ForumCheck::checkLoginPage()
{
    const QUrl requested(m_settings.ForumLoginUrl);
    if (!navigate(requested) || text().isEmpty()) {
        add(Result::Fail, keys::LoginPage,
            QStringLiteral("%1 brought no page (the quellon.browser log line says why)").arg(requested.toString()));
        return false;
    }
    if (m_pageAddress != requested)
        reportMovedForum(requested, m_pageAddress);
    m_loginAddress = m_pageAddress;
    if (!verdict().hasPasswordInput()) {
        const QString shown = excerpt(text());
        const QStringList forms = document() ? formListing(*document()) : QStringList();
        if (!findLoginPageFromHome()) {
            add(Result::Fail, keys::LoginPage,
                QStringLiteral("%1 shows no login form (no password input), and no link of the forum's home page "
                               "leads to one; it has %2")
                    .arg(requested.toString(), shown),
                forms);
            return false;
        }
    }

    const platform::ForumProfile& profile = m_settings.profile;
    const QString page = text();
    if (const session::PageVerdict shown = verdict(); shown.showsLoginPage()) {
        add(Result::Ok, keys::LoginPagePhrases, QStringLiteral("the login page shows %1").arg(shown.loginPagePhrase()));
    } else {
        add(Result::Fail, keys::LoginPagePhrases, QStringLiteral("%1 shows none of %2; it has %3")
                                                       .arg(m_loginAddress.toString(), listed(profile.loginPagePhrases),
                                                            excerpt(page)));
        if (const std::optional<QString> phrase = commonLoginPagePhrase(page))
            m_proposal.loginPagePhrases = {*phrase};
    }
    checkLoginForm();
    return canLogIn();
}

// A forum whose login page answers from another address: a 301 to /bbs/ or
// to https. Pages there link to the new address, which the profile's
// addresses composed after the old one never match.
void ForumCheck::reportMovedForum(const QUrl& requested, const QUrl& loaded)
{
    const QString suffix = QLatin1Char('/') + m_settings.profile.loginPage;
    const QString address = loaded.toString(QUrl::FullyEncoded);
    if (address.endsWith(suffix)) {
        m_movedForum = address.chopped(suffix.size());
        m_forumAddress = QUrl(*m_movedForum);
        add(Result::Fail, QStringLiteral("forum"),
            QStringLiteral("%1 moved to %2: start with --forum %3 (forum=%3 in the [General] section)")
                .arg(requested.toString(), loaded.toString(), *m_movedForum));
        return;
    }
    add(Result::Fail, keys::LoginPage, QStringLiteral("%1 led to %2").arg(requested.toString(), loaded.toString()));
    if (const std::optional<QString> path = profilePathOf(loaded, m_forumAddress))
        m_proposal.loginPage = *path;
}

// The login form through the forum's home page, when the login page in
// force shows none: the first of its links that says log in and leads to a
// page with a password input.
bool ForumCheck::findLoginPageFromHome()
{
    if (!navigate(homeOf(m_forumAddress)) || !document())
        return false;
    const std::vector<CandidateLink> candidates = loginCandidates(*document(), m_forumAddress);
    for (const CandidateLink& candidate : candidates) {
        if (!navigate(candidate.address) || !verdict().hasPasswordInput())
            continue;
        const std::optional<QString> path = profilePathOf(candidate.address, m_forumAddress);
        add(Result::Fail, keys::LoginPage,
            QStringLiteral("%1 shows no login form; the forum's home page links to one at %2 (\"%3\")")
                .arg(m_settings.ForumLoginUrl, candidate.address.toString(), platform::printable(candidate.text)));
        if (path)
            m_proposal.loginPage = *path;
        m_loginAddress = candidate.address;
        return true;
    }
    return false;
}

void ForumCheck::checkLoginForm()
{
    const platform::ForumProfile& profile = m_settings.profile;
    const std::shared_ptr<browser::Document> page = document();
    const session::LoginFields fields = session::findLoginFields(*page, profile);
    const QStringList inputNames = inputNamesOf(*page);
    const bool fieldsHold = !fields.accountInputs.empty() && !fields.passwordInputs.empty();
    // The forms are quoted once, under the last field that is not there.
    const QStringList forms = fieldsHold ? QStringList() : formListing(*page);
    const auto fieldFinding = [&](const QString& key, bool found, const QString& kind, const QString& name,
                                  const QStringList& quotes) {
        if (found)
            add(Result::Ok, key, QStringLiteral("the login page has a %1 named %2").arg(kind, name));
        else
            add(Result::Fail, key,
                QStringLiteral("the login page has no %1 named %2; its inputs are named: %3")
                    .arg(kind, name, listed(inputNames)),
                quotes);
    };
    fieldFinding(keys::UsernameField, !fields.accountInputs.empty(), QStringLiteral("field"), profile.usernameField,
                 fields.passwordInputs.empty() ? QStringList() : forms);
    fieldFinding(keys::PasswordField, !fields.passwordInputs.empty(), QStringLiteral("password field"),
                 profile.passwordField, forms);
    if (!fieldsHold)
        proposeFields(*page, m_proposal);

    if (const browser::Element* button = session::findLoginButton(*page))
        add(Result::Ok, keys::LoginPage,
            QStringLiteral("%1 has a submit control (%2)").arg(m_loginAddress.toString(), button->tagName()));
    else
        add(Result::Fail, keys::LoginPage,
            QStringLiteral("%1 has no submit control (a BUTTON, or an INPUT of type submit or image)")
                .arg(m_loginAddress.toString()));
}

// The current page has a form the proposed field names fill, and a control to send it.
bool ForumCheck::canLogIn()
{
    const std::shared_ptr<browser::Document> page = document();
    if (!page)
        return false;
    const session::LoginFields fields = session::findLoginFields(*page, m_proposal);
    return !fields.accountInputs.empty() && !fields.passwordInputs.empty() && session::findLoginButton(*page);
}

// One login with a wrong password, to see how the forum refuses; then the
// login page again for the real login.
void ForumCheck::checkRefusal(const QString& account)
{
    qCInfo(checkLog).noquote() << "sending one login for" << account
                               << "with a wrong password, to see how the forum refuses it (--check-refusal)";
    session::Account wrong{account, WrongPassword};
    const QString loginPageText = text();
    if (!submitLogin(wrong))
        return;
    const session::PageVerdict answer = verdict();
    const QString page = text();
    if (answer.refusalPhrase()) {
        add(Result::Ok, keys::FailurePhrases,
            QStringLiteral("the answer to one wrong login shows %1").arg(*answer.refusalPhrase()));
    } else {
        add(Result::Fail, keys::FailurePhrases,
            QStringLiteral("the answer to one wrong login shows none of %1; it has %2")
                .arg(listed(m_settings.profile.failurePhrases), excerpt(page)));
        if (const std::optional<QString> phrase = phraseNotIn(page, loginPageText))
            m_proposal.failurePhrases = QStringList{*phrase} + m_proposal.failurePhrases;
    }
    if (!navigate(m_loginAddress) || !canLogIn())
        add(Result::Fail, keys::LoginPage,
            QStringLiteral("after the wrong login, %1 no longer shows the login form").arg(m_loginAddress.toString()));
}

// Fills the form as a session does and presses its submit control once.
bool ForumCheck::submitLogin(session::Account& account)
{
    const std::shared_ptr<browser::Document> page = document();
    session::fillLoginFields(*page, m_proposal, account);
    credentials::wipe(account.password);
    browser::Element* button = session::findLoginButton(*page);
    qCInfo(checkLog).noquote() << "logging in once as" << account.name;
    bool answered = false;
    try {
        answered = load([button] { button->Click(); });
    } catch (const browser::SubmissionRefused& refusal) {
        add(Result::Fail, keys::LoginPage,
            QStringLiteral("the login was not sent: %1").arg(QString::fromUtf8(refusal.what())));
        return false;
    }
    if (!answered) {
        add(Result::Fail, keys::LoginPage, QStringLiteral("the forum did not answer the login within %1 s")
                                                .arg(std::chrono::seconds(PageWaitLimit).count()));
        return false;
    }
    return true;
}

// As a session judges it: a failure phrase counts as a refusal even beside
// a welcome; a welcome counts when it comes with the account name (in any
// letter case), unless the profile says the forum greets otherwise.
ForumCheck::Answer ForumCheck::judgeAnswer(const QString& account)
{
    const platform::ForumProfile& profile = m_settings.profile;
    const QString page = text();
    const session::PageVerdict answer = verdict();
    if (const std::optional<QString>& failure = answer.refusalPhrase()) {
        add(Result::Fail, keys::FailurePhrases,
            QStringLiteral("the answer shows %1, so the login counts as refused (is the stored password right?); it has %2")
                .arg(*failure, excerpt(page, *failure)));
        return Answer::Refused;
    }
    const bool named = page.contains(account, Qt::CaseInsensitive);
    if (!answer.welcomesMember()) {
        add(Result::Fail, keys::WelcomePhrases, QStringLiteral("the answer shows none of %1 (nor of the failure phrases); "
                                                               "around the account's name it has %2")
                                                     .arg(listed(profile.welcomePhrases), excerpt(page, account)));
        if (const std::optional<QString> phrase = phraseBeforeName(page, account)) {
            m_proposal.welcomePhrases = {*phrase};
            m_proposal.welcomeNamesAccount = true;
        }
        return answer.showsMemberSigns(account) ? Answer::Accepted : Answer::NotRecognised;
    }
    add(Result::Ok, keys::WelcomePhrases, QStringLiteral("the answer shows %1").arg(answer.welcomePhrase()));
    if (!profile.welcomeNamesAccount)
        return Answer::Accepted;
    if (!named) {
        add(Result::Fail, keys::WelcomeNamesAccount,
            QStringLiteral("the answer does not name the account %1 in any letter case; around the welcome it has %2")
                .arg(account, excerpt(page, answer.welcomePhrase())));
        m_proposal.welcomeNamesAccount = false;
        return answer.linksToLogout() ? Answer::Accepted : Answer::NotRecognised;
    }
    add(Result::Ok, keys::WelcomeNamesAccount, QStringLiteral("the answer names the account %1").arg(account));
    return Answer::Accepted;
}

// Everything after a login the forum answered. A page that cannot be read
// to the end stops the steps, not the logout.
void ForumCheck::checkLoggedIn(const QString& account)
{
    try {
        const Answer answer = judgeAnswer(account);
        if (answer != Answer::Refused)
            checkMemberPageAndLogOut(account, answer);
        return;
    } catch (const browser::Error& failure) {
        add(Result::Fail, keys::LoginPage, QStringLiteral("the check stopped: %1").arg(QString::fromUtf8(failure.what())));
    }
    try {
        if (navigate(homeOf(m_forumAddress))) {
            if (const std::optional<QUrl> link = checkLogoutLink()) {
                logOut(account, *link, m_pageAddress, text());
                return;
            }
        }
        add(Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: no link to log out with, so %1 may still be logged in; log out "
                           "in a browser")
                .arg(account));
    } catch (const browser::Error& failure) {
        add(Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed (%1), so %2 may still be logged in; log out in a browser")
                .arg(QString::fromUtf8(failure.what()), account));
    }
}

// The member's page: the one the login's answer moves on to by itself, when
// the answer itself has no logout link.
void ForumCheck::checkMemberPageAndLogOut(const QString& account, Answer answer)
{
    // A login's answer usually moves on by itself; where it does not, or
    // stays at the login page's address, the home page is the member's page.
    load([] {}, FollowUpWaitLimit);
    if (m_pageAddress.adjusted(QUrl::RemoveQuery) == m_loginAddress.adjusted(QUrl::RemoveQuery))
        navigate(homeOf(m_forumAddress));
    const QUrl memberPage = m_pageAddress;

    // A keep-alive reloads the page the member is on.
    if (!load([this] { m_forum.Refresh(); })) {
        add(Result::Fail, keys::LogoutLink, QStringLiteral("a keep-alive reload of %1 brought no page").arg(memberPage.toString()));
    } else if (const session::PageVerdict reloaded = verdict(); reloaded.showsMemberSigns(account)) {
        add(Result::Ok, reloaded.linksToLogout() ? keys::LogoutLink : keys::WelcomePhrases,
            QStringLiteral("a keep-alive reload of %1 shows member signs: %2")
                .arg(memberPage.toString(), memberSignsShown(reloaded, account)));
    } else {
        add(Result::Fail, keys::LogoutLink,
            QStringLiteral("a keep-alive reload of %1 shows no member signs (none of welcome-phrases naming %2, no link "
                           "matching logout-link), so the session would not count as online; it has %3")
                .arg(memberPage.toString(), account, excerpt(text(), account)));
    }
    const QString memberText = text();

    const std::optional<QUrl> link = checkLogoutLink();
    if (!link) {
        if (answer == Answer::NotRecognised) {
            qCInfo(checkLog) << "no link logs out either: the login probably did not succeed";
            add(Result::Fail, keys::LogoutLink,
                QStringLiteral("the login shows no member signs and no link to log out: it was probably not accepted"));
        } else {
            add(Result::Fail, keys::LogoutLink,
                QStringLiteral("the logout is not confirmed: no link logs out, so %1 may still be logged in; log out in "
                               "a browser")
                    .arg(account));
        }
        return;
    }
    logOut(account, *link, memberPage, memberText);
}

// The link that logs out: the one matching logout-link, else the first
// that says log out. Reports both, quoting the candidates when the profile's
// address matches nothing.
std::optional<QUrl> ForumCheck::checkLogoutLink()
{
    const QUrl logoutAddress(m_settings.ForumLogoutUrl);
    const std::shared_ptr<browser::Document> page = document();
    if (!page)
        return std::nullopt;
    browser::ElementCollection& links = page->links();
    const int count = links.length();
    for (int index = 0; index < count; ++index) {
        QUrl address;
        try {
            address = QUrl(links.item(index).href());
        } catch (const browser::Error&) {
            continue;
        }
        if (session::matchesProfileAddress(address, logoutAddress)) {
            add(Result::Ok, keys::LogoutLink,
                QStringLiteral("the member page links to %1").arg(platform::printable(address.toString())));
            return address;
        }
    }
    const std::vector<CandidateLink> candidates = logoutCandidates(*page, m_forumAddress);
    if (candidates.empty()) {
        add(Result::Fail, keys::LogoutLink,
            QStringLiteral("no link on the member page matches %1, and none says log out; it has %2")
                .arg(m_settings.ForumLogoutUrl, excerpt(text())));
        return std::nullopt;
    }
    add(Result::Fail, keys::LogoutLink,
        QStringLiteral("no link on the member page matches %1; the links that say log out:").arg(m_settings.ForumLogoutUrl),
        quoted(candidates));
    if (const std::optional<QString> path = profilePathOf(candidates.front().address, m_forumAddress))
        m_proposal.logoutLink = *path;
    return candidates.front().address;
}

// Follows the logout link, submits the confirmation the forum asks for, and
// judges the member's page again: only guest signs confirm the logout.
void ForumCheck::logOut(const QString& account, const QUrl& link, const QUrl& memberPage, const QString& memberText)
{
    qCInfo(checkLog).noquote() << "logging out through" << browser::addressForLog(link);
    if (!clickLink(link)) {
        add(Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: the forum did not answer the logout link, so %1 may still be "
                           "logged in")
                .arg(account));
        return;
    }
    const session::PageVerdict answer = verdict();
    // Holds the document while its form is submitted.
    const std::shared_ptr<browser::Document> page = document();
    if (page && (!answer.showsGuestView() || answer.showsMemberSigns(account))) {
        if (browser::Element* confirm = session::findLogoutConfirmation(*page, m_pageAddress, link)) {
            add(Result::Ok, keys::LogoutLink,
                QStringLiteral("the logout link asks for a confirmation (%1); its form is submitted")
                    .arg(excerpt(text())));
            load([confirm] { confirm->Click(); });
        }
    }
    judgeGuestPage(account, memberPage, memberText);
}

// The member's page loaded again after the logout: what a session sees
// when the forum forgot its login. Guest signs there prove both the logout
// and that guest pages are recognised.
void ForumCheck::judgeGuestPage(const QString& account, const QUrl& memberPage, const QString& memberText)
{
    const bool answerShowsGuest = verdict().showsGuestView() && !verdict().showsMemberSigns(account);
    if (!navigate(memberPage)) {
        add(Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: %1 brought no page after it").arg(memberPage.toString()));
        return;
    }
    const session::PageVerdict after = verdict();
    const QString afterText = text();
    if (after.showsMemberSigns(account) || proposedVerdict().showsMemberSigns(account)) {
        add(Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: after it %1 still shows member signs, so %2 may still be "
                           "logged in; log out in a browser; it has %3")
                .arg(memberPage.toString(), account, excerpt(afterText, account)));
        return;
    }
    if (after.showsGuestView()) {
        add(Result::Ok, after.guestPhrase().isEmpty() ? keys::LoginPage : keys::GuestPhrases,
            QStringLiteral("after the logout %1 shows guest signs (%2): the logout is confirmed and guest pages are "
                           "recognised")
                .arg(memberPage.toString(), guestSignsShown(after)));
        return;
    }
    // Where the proposed login-page already tells the guest's page, that is the key to change.
    const bool proposedLoginPageTells = proposedVerdict().showsGuestView();
    if (!proposedLoginPageTells) {
        if (const std::optional<QString> phrase = phraseNotIn(afterText, memberText))
            m_proposal.guestPhrases = {*phrase};
    }
    add(Result::Fail, proposedLoginPageTells ? keys::LoginPage : keys::GuestPhrases,
        QStringLiteral("after the logout %1 shows neither member nor guest signs (no password input, no link matching "
                       "login-page, none of guest-phrases), so a forgotten login would go unnoticed; it has %2")
            .arg(memberPage.toString(), excerpt(afterText)));
    // The login page tells whether the logout itself happened.
    const bool loginFormOffered = navigate(m_loginAddress) && verdict().hasPasswordInput()
        && !verdict().showsMemberSigns(account);
    if (answerShowsGuest || loginFormOffered)
        add(Result::Ok, keys::LogoutLink,
            QStringLiteral("the logout is confirmed: %1 shows guest signs")
                .arg(answerShowsGuest ? QStringLiteral("the logout's answer") : m_loginAddress.toString()));
    else
        add(Result::Fail, keys::LogoutLink,
            QStringLiteral("the logout is not confirmed: no page after it shows guest signs, so %1 may still be logged "
                           "in; log out in a browser")
                .arg(account));
}

void ForumCheck::skipWithoutAccount()
{
    const QString why = QStringLiteral("not checked without an account (--login ACCOUNT; quellon-onlined: --account NAME)");
    add(Result::NotChecked, keys::WelcomePhrases, QStringLiteral("the welcome after a login: ") + why);
    add(Result::NotChecked, keys::LogoutLink, QStringLiteral("the member page's logout link and the logout: ") + why);
    add(Result::NotChecked, keys::GuestPhrases, QStringLiteral("how a guest's page is recognised: ") + why);
}

bool ForumCheck::load(const std::function<void()>& action, std::chrono::milliseconds limit)
{
    const std::optional<QString> loaded = waitForPageAfter(m_forum, action, limit);
    if (loaded)
        m_pageAddress = QUrl(*loaded);
    return loaded.has_value();
}

bool ForumCheck::navigate(const QUrl& address)
{
    return load([&] { m_forum.Navigate(address.toString()); });
}

// Clicks the page's link to that address, as a person would.
bool ForumCheck::clickLink(const QUrl& address)
{
    const std::shared_ptr<browser::Document> page = document();
    if (!page)
        return false;
    browser::ElementCollection& links = page->links();
    const int count = links.length();
    for (int index = 0; index < count; ++index) {
        browser::Element& link = links.item(index);
        if (QUrl(link.href()) == address)
            return load([&link] { link.Click(); });
    }
    return false;
}

QString ForumCheck::text()
{
    try {
        return browser::pageText(m_forum);
    } catch (const browser::Error&) {
        return {};
    }
}

std::shared_ptr<browser::Document> ForumCheck::document()
{
    try {
        return m_forum.Document();
    } catch (const browser::Error&) {
        return nullptr;
    }
}

session::PageVerdict ForumCheck::verdict()
{
    return session::PageVerdict::judge(document(), m_settings.profile, m_settings.ForumLoginUrl,
                                       m_settings.ForumLogoutUrl);
}

session::PageVerdict ForumCheck::proposedVerdict()
{
    return session::PageVerdict::judge(document(), m_proposal, proposedAddress(m_proposal.loginPage).toString(),
                                       proposedAddress(m_proposal.logoutLink).toString());
}

QUrl ForumCheck::proposedAddress(const QString& path) const
{
    return QUrl(m_forumAddress.toString() + QLatin1Char('/') + path);
}

void ForumCheck::add(Result result, const QString& key, const QString& detail, const QStringList& quotes)
{
    m_findings.push_back(Finding{result, key, detail, quotes});
}

}  // namespace check
