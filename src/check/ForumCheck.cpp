#include "check/ForumCheck.h"

#include "browser/Error.h"
#include "browser/PageText.h"
#include "check/CheckLog.h"
#include "check/InputNames.h"
#include "check/PageWait.h"
#include "credentials/SecretText.h"
#include "platform/PrintableText.h"
#include "session/LoginButton.h"
#include "session/LoginFields.h"

namespace check {

namespace {

namespace keys = platform::profile_keys;

// How much of a page a failure quotes.
constexpr int ExcerptLength = 60;

// The start of a page's text on one line, as a failure quotes it.
QString excerpt(const QString& text)
{
    const QString start = platform::excerpt(text, ExcerptLength);
    if (start.isEmpty())
        return QStringLiteral("an empty page");
    return QLatin1Char('"') + start + QLatin1Char('"');
}

// The profile's phrases as a finding lists them: written in the
// configuration file, so made printable.
QString listed(const QStringList& phrases)
{
    return platform::printable(phrases.join(QStringLiteral(", ")));
}

}  // namespace

ForumCheck::ForumCheck(browser::WebBrowser& forum, const platform::Settings& settings)
    : m_forum(forum)
    , m_settings(settings)
{
}

std::vector<Finding> ForumCheck::run(std::optional<session::Account> account)
{
    m_findings.clear();
    const bool loginPossible = checkLoginPage();
    if (!account) {
        qCInfo(checkLog) << "no account given: the login, the welcome and the logout link are not checked";
    } else if (!loginPossible) {
        credentials::wipe(account->password);
        qCInfo(checkLog) << "the login page does not match the profile: the login is not tried";
    } else if (submitLogin(*account)) {
        const Answer answer = judgeAnswer(account->name);
        if (answer != Answer::Refused)
            logOut(account->name, answer);
    }
    return m_findings;
}

bool ForumCheck::checkLoginPage()
{
    const QString& address = m_settings.ForumLoginUrl;
    const QString page = load([&] { m_forum.Navigate(address); }) ? text() : QString();
    if (page.isEmpty()) {
        add(false, keys::LoginPage,
            QStringLiteral("%1 brought no page (the quellon.browser log line says why)").arg(address));
        return false;
    }
    const platform::ForumProfile& profile = m_settings.profile;
    if (const session::PageVerdict shown = verdict(); shown.showsLoginPage())
        add(true, keys::LoginPagePhrases, QStringLiteral("the login page shows %1").arg(shown.loginPagePhrase()));
    else
        add(false, keys::LoginPagePhrases,
            QStringLiteral("%1 shows none of %2; it has %3").arg(address, listed(profile.loginPagePhrases), excerpt(page)));

    const std::shared_ptr<browser::Document> document = m_forum.Document();
    const session::LoginFields fields = session::findLoginFields(*document, profile);
    const QString inputNames = listInputNames(*document);
    const auto fieldFinding = [&](const QString& key, bool found, const QString& kind, const QString& name) {
        if (found)
            add(true, key, QStringLiteral("the login page has a %1 named %2").arg(kind, platform::printable(name)));
        else
            add(false, key, QStringLiteral("the login page has no %1 named %2; its inputs are named: %3")
                                .arg(kind, platform::printable(name), inputNames));
    };
    fieldFinding(keys::UsernameField, !fields.accountInputs.empty(), QStringLiteral("field"), profile.usernameField);
    fieldFinding(keys::PasswordField, !fields.passwordInputs.empty(), QStringLiteral("password field"),
                 profile.passwordField);

    const browser::Element* button = session::findLoginButton(*document);
    if (button)
        add(true, keys::LoginPage, QStringLiteral("%1 has a submit control (%2)").arg(address, button->tagName()));
    else
        add(false, keys::LoginPage,
            QStringLiteral("%1 has no submit control in its login form (a BUTTON, or an INPUT of type submit or "
                           "image, in the form that holds the password field); the login is not sent")
                .arg(address));
    return button && !fields.accountInputs.empty() && !fields.passwordInputs.empty();
}

// Fills the form as a session does and presses its submit control once.
bool ForumCheck::submitLogin(session::Account& account)
{
    const std::shared_ptr<browser::Document> document = m_forum.Document();
    session::fillLoginFields(*document, m_settings.profile, account);
    credentials::wipe(account.password);
    browser::Element* button = session::findLoginButton(*document);
    qCInfo(checkLog).noquote() << "logging in once as" << account.name;
    bool answered = false;
    try {
        answered = load([button] { button->Click(); });
    } catch (const browser::SubmissionRefused& refusal) {
        // Nothing was sent, so no page is on its way: the check ends here.
        add(false, keys::LoginPage, QStringLiteral("the login form was not sent: %1").arg(QString::fromUtf8(refusal.what())));
        return false;
    }
    if (!answered) {
        add(false, keys::LoginPage, QStringLiteral("the forum did not answer the login within %1 s")
                                        .arg(std::chrono::seconds(PageWaitLimit).count()));
        return false;
    }
    return true;
}

// As a session judges it: a failure phrase counts as a refusal even beside
// a welcome; a welcome counts when it comes with the account name, unless
// the profile says the forum greets otherwise.
ForumCheck::Answer ForumCheck::judgeAnswer(const QString& account)
{
    const platform::ForumProfile& profile = m_settings.profile;
    const QString page = text();
    const session::PageVerdict answer = verdict();
    if (const std::optional<QString>& failure = answer.refusalPhrase()) {
        add(false, keys::FailurePhrases,
            QStringLiteral("the answer shows %1, so the login counts as refused (is the stored password right?); it has %2")
                .arg(*failure, excerpt(page)));
        return Answer::Refused;
    }
    if (!answer.welcomesMember()) {
        add(false, keys::WelcomePhrases, QStringLiteral("the answer shows none of %1 (nor of the failure phrases); it has %2")
                                             .arg(listed(profile.welcomePhrases), excerpt(page)));
        return Answer::NotRecognised;
    }
    add(true, keys::WelcomePhrases, QStringLiteral("the answer shows %1").arg(answer.welcomePhrase()));
    if (!profile.welcomeNamesAccount)
        return Answer::Accepted;
    if (!answer.greets(account)) {
        add(false, keys::WelcomeNamesAccount,
            QStringLiteral("the answer does not name the account %1; it has %2").arg(account, excerpt(page)));
        return Answer::NotRecognised;
    }
    add(true, keys::WelcomeNamesAccount, QStringLiteral("the answer names the account %1").arg(account));
    return Answer::Accepted;
}

// Clicks the logout link of the page the login led to, or of the page that
// one moves on to by itself, and makes sure the forum no longer greets.
void ForumCheck::logOut(const QString& account, Answer answer)
{
    const QString& prefix = m_settings.ForumLogoutUrl;
    bool linked = logoutLinkIndex() >= 0;
    if (!linked && load([] {}, FollowUpWaitLimit))
        linked = logoutLinkIndex() >= 0;
    if (!linked && answer == Answer::NotRecognised) {
        qCInfo(checkLog).noquote() << "no link starts with" << prefix << "either: the login probably did not succeed";
        return;
    }
    if (!linked) {
        add(false, keys::LogoutLink, QStringLiteral("no link on the page after the login starts with %1; it has %2")
                                         .arg(prefix, excerpt(text())));
        return;
    }
    add(true, keys::LogoutLink, QStringLiteral("the page after the login links to %1…").arg(prefix));
    const bool answered = load([this] {
        // Holds the document while its link is clicked.
        const std::shared_ptr<browser::Document> document = m_forum.Document();
        document->links().item(logoutLinkIndex()).Click();
    });
    const QString page = text();
    if (!answered)
        add(false, keys::LogoutLink, QStringLiteral("the forum did not answer the logout link"));
    else if (verdict().greets(account))
        add(false, keys::LogoutLink, QStringLiteral("after the logout link the page still greets %1; it has %2")
                                         .arg(account, excerpt(page)));
    else
        add(true, keys::LogoutLink, QStringLiteral("the forum logged %1 out").arg(account));
}

bool ForumCheck::load(const std::function<void()>& action, std::chrono::milliseconds limit)
{
    return waitForPageAfter(m_forum, action, limit).has_value();
}

QString ForumCheck::text()
{
    try {
        return browser::pageText(m_forum);
    } catch (const browser::Error&) {
        return {};
    }
}

int ForumCheck::logoutLinkIndex()
{
    browser::ElementCollection& links = m_forum.Document()->links();
    const int count = links.length();
    for (int index = 0; index < count; ++index) {
        if (links.item(index).href().startsWith(m_settings.ForumLogoutUrl))
            return index;
    }
    return -1;
}

session::PageVerdict ForumCheck::verdict()
{
    std::shared_ptr<browser::Document> document;
    try {
        document = m_forum.Document();
    } catch (const browser::Error&) {
        // No document: judged unreadable.
    }
    return session::PageVerdict::judge(document, m_settings.profile, m_settings.ForumLoginUrl);
}

void ForumCheck::add(bool ok, const QString& key, const QString& detail)
{
    m_findings.push_back(Finding{ok, key, detail});
}

}  // namespace check
