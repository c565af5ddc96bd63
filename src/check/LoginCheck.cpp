/*
 * Sends logins through the current page's form and judges the forum's answers, writing findings
 * and improving the proposal in the shared CheckContext. submitLogin is the one path that fills
 * the form, wipes the password and clicks. checkRefusal uses it with a wrong password and then
 * reloads the login page. judgeAnswer reads whatever page submitLogin left loaded, so it only
 * makes sense after a submitLogin that returned true.
 */
#include "check/LoginCheck.h"

#include "browser/contract/Error.h"
#include "check/CheckLog.h"
#include "check/ProfileProposal.h"
#include "credentials/SecretText.h"
#include "platform/PrintableText.h"
#include "session/LoginButton.h"
#include "session/LoginFields.h"

namespace check {

namespace {

namespace keys = config::profile_keys;

// Sent by --check-refusal in place of the password: no account has it.
const QString WrongPassword = QStringLiteral("quellon-check-wrong-password-0");

}  // namespace

LoginCheck::LoginCheck(CheckContext& context)
    : m_context(context)
{
}

// One login with a wrong password, to see how the forum refuses; then the
// login page again for the real login.
void LoginCheck::checkRefusal(const QString& account)
{
    qCInfo(checkLog).noquote() << "sending one login for" << account
                               << "with a wrong password, to see how the forum refuses it (--check-refusal)";
    session::Account wrong{account, WrongPassword};
    // Taken before submitting so that phraseNotIn can look for text the refusal shows but the
    // login page did not.
    const QString loginPageText = m_context.text();
    // A failed submit has already recorded its own finding, so nothing more is added.
    if (!submitLogin(wrong))
        return;
    const session::PageVerdict answer = m_context.verdict();
    const QString page = m_context.text();
    if (answer.refusalPhrase()) {
        m_context.add(Finding::Result::Ok, keys::FailurePhrases,
                      QStringLiteral("the answer to one wrong login shows %1").arg(*answer.refusalPhrase()));
    } else {
        m_context.add(Finding::Result::Fail, keys::FailurePhrases,
                      QStringLiteral("the answer to one wrong login shows none of %1; it has %2")
                          .arg(listed(m_context.settings.profile.failurePhrases), quotedExcerpt(page)));
        if (const std::optional<QString> phrase = phraseNotIn(page, loginPageText))
            m_context.proposal.failurePhrases = QStringList{*phrase} + m_context.proposal.failurePhrases;
    }
    // When the login page does not load, canLogIn is not asked and the same failure is reported.
    if (!m_context.navigate(m_context.loginAddress) || !m_context.canLogIn())
        m_context.add(Finding::Result::Fail, keys::LoginPage,
                      QStringLiteral("after the wrong login, %1 no longer shows the login form")
                          .arg(platform::printable(m_context.loginAddress.toString())));
}

// Fills the form as a session does and presses its submit control once.
bool LoginCheck::submitLogin(session::Account& account)
{
    const std::shared_ptr<browser::Document> page = m_context.forum.document();
    // Filled with the proposal's field names, so names already corrected from the login page are
    // the ones used.
    session::fillLoginFields(*page, m_context.proposal, account);
    // Wiped right after filling and before sending, so the account no longer holds the password
    // once the form does.
    credentials::wipe(account.password);
    browser::Element* button = session::findLoginButton(*page);
    qCInfo(checkLog).noquote() << "logging in once as" << account.name;
    bool answered = false;
    try {
        // load clicks the captured button and waits up to PageWaitLimit for the next page.
        answered = m_context.load([button] { button->click(); });
    } catch (const browser::SubmissionRefused& refusal) {
        m_context.add(Finding::Result::Fail, keys::LoginPage,
                      QStringLiteral("the login form was not sent: %1").arg(QString::fromUtf8(refusal.what())));
        return false;
    }
    if (!answered) {
        m_context.add(Finding::Result::Fail, keys::LoginPage,
                      QStringLiteral("the forum did not answer the login within %1 s")
                          .arg(std::chrono::seconds(CheckContext::PageWaitLimit).count()));
        return false;
    }
    return true;
}

// As a session judges it: a failure phrase counts as a refusal even beside
// a welcome; a welcome counts when it comes with the account name (in any
// letter case), unless the profile says the forum greets otherwise.
LoginAnswer LoginCheck::judgeAnswer(const QString& account)
{
    const config::ForumProfile& profile = m_context.settings.profile;
    const QString page = m_context.text();
    const session::PageVerdict answer = m_context.verdict();
    // A refusal phrase wins over everything else, even a welcome on the same page.
    if (const std::optional<QString>& failure = answer.refusalPhrase()) {
        m_context.add(
            Finding::Result::Fail, keys::FailurePhrases,
            QStringLiteral(
                "the answer shows %1, so the login counts as refused (is the stored password right?); it has %2")
                .arg(*failure, quotedExcerpt(page, *failure)));
        return LoginAnswer::Refused;
    }
    // Searched in any letter case, so account "Alice" matches "alice" on the page.
    const bool named = page.contains(account, Qt::CaseInsensitive);
    if (!answer.welcomesMember()) {
        m_context.add(Finding::Result::Fail, keys::WelcomePhrases,
                      QStringLiteral("the answer shows none of %1 (nor of the failure phrases); "
                                     "around the account's name it has %2")
                          .arg(listed(profile.welcomePhrases), quotedExcerpt(page, account)));
        // A phrase found just before the account's name replaces the proposed welcome phrases, and
        // the proposal then requires the name.
        if (const std::optional<QString> phrase = phraseBeforeName(page, account)) {
            m_context.proposal.welcomePhrases = {*phrase};
            m_context.proposal.welcomeNamesAccount = true;
        }
        // Without a welcome phrase, member signs for this account can still make the answer
        // Accepted, so the logout still runs.
        return answer.showsMemberSigns(account) ? LoginAnswer::Accepted : LoginAnswer::NotRecognised;
    }
    m_context.add(Finding::Result::Ok, keys::WelcomePhrases,
                  QStringLiteral("the answer shows %1").arg(answer.welcomePhrase()));
    // When the profile does not require the name, a welcome phrase alone is enough.
    if (!profile.welcomeNamesAccount)
        return LoginAnswer::Accepted;
    if (!named) {
        m_context.add(
            Finding::Result::Fail, keys::WelcomeNamesAccount,
            QStringLiteral("the answer does not name the account %1 in any letter case; around the welcome it has %2")
                .arg(account, quotedExcerpt(page, answer.welcomePhrase())));
        m_context.proposal.welcomeNamesAccount = false;
        // With a welcome but no name, a logout link alone decides whether the login counts as
        // accepted.
        return answer.linksToLogout() ? LoginAnswer::Accepted : LoginAnswer::NotRecognised;
    }
    m_context.add(Finding::Result::Ok, keys::WelcomeNamesAccount,
                  QStringLiteral("the answer names the account %1").arg(account));
    return LoginAnswer::Accepted;
}

}  // namespace check
