/*
 * Runs one whole check in a fixed order over a shared CheckContext. The login page comes first;
 * then, only with an account and a login form to fill, the optional wrong login, the real login
 * and whatever follows it. Without an account or a form, the three findings that need a login are
 * recorded as not checked. At the end, the findings and the proposed configuration section are
 * moved out of the context into the report.
 */
#include "check/ForumCheck.h"

#include "browser/contract/Error.h"
#include "check/CheckContext.h"
#include "check/CheckLog.h"
#include "check/LoginCheck.h"
#include "check/LoginPageCheck.h"
#include "check/LogoutCheck.h"
#include "check/ProfileProposal.h"
#include "credentials/SecretText.h"

namespace check {

namespace {

namespace keys = config::profile_keys;

// Adds three NotChecked findings, one each for the welcome, logout and guest keys, all giving the
// same reason.
void skipWithoutAccount(CheckContext& context)
{
    const QString why
        = QStringLiteral("not checked without an account (--login ACCOUNT; quellon-onlined: --account NAME)");
    context.add(Finding::Result::NotChecked, keys::WelcomePhrases, QStringLiteral("the welcome after a login: ") + why);
    context.add(Finding::Result::NotChecked, keys::LogoutLink,
                QStringLiteral("the member page's logout link and the logout: ") + why);
    context.add(Finding::Result::NotChecked, keys::GuestPhrases,
                QStringLiteral("how a guest's page is recognised: ") + why);
}

// Everything after a login the forum answered. A page that cannot be read
// to the end stops the steps, not the logout.
void checkLoggedIn(CheckContext& context, const QString& account)
{
    try {
        // A refused login leaves no session, so it is not logged out; any other answer goes on to
        // LogoutCheck.
        const LoginAnswer answer = LoginCheck(context).judgeAnswer(account);
        if (answer != LoginAnswer::Refused)
            LogoutCheck(context).run(account, answer);
        return;
    } catch (const browser::Error& failure) {
        context.add(Finding::Result::Fail, keys::LoginPage,
                    QStringLiteral("the check stopped: %1").arg(QString::fromUtf8(failure.what())));
    }
    // Reached only after a browser::Error, so a login that may have succeeded is still logged out.
    LogoutCheck(context).logOutAfterFailure(account);
}

}  // namespace

ForumCheck::ForumCheck(browser::WebBrowser& forum, const config::Settings& settings)
    : m_forum(forum)
    , m_settings(settings)
{
}

CheckReport ForumCheck::run(std::optional<session::Account> account, bool sendWrongLogin)
{
    CheckContext context(m_forum, m_settings);
    const bool loginPossible = LoginPageCheck(context).run();
    CheckReport report;
    if (!account) {
        skipWithoutAccount(context);
    } else if (!loginPossible) {
        // The password is wiped here as well, since no form ever takes it.
        credentials::wipe(account->password);
        qCInfo(checkLog) << "no login form to fill: the login is not tried";
        skipWithoutAccount(context);
    } else {
        report.accountChecked = true;
        // checkRefusal ends back on the login page, so the real login below starts from the form
        // again.
        if (sendWrongLogin)
            LoginCheck(context).checkRefusal(account->name);
        else
            context.add(Finding::Result::NotChecked, keys::FailurePhrases,
                        QStringLiteral("a refusal was not tried (--check-refusal sends one wrong login to see it)"));
        // canLogIn is asked again because the refusal may leave no usable form; submitLogin wipes
        // the password itself.
        if (context.canLogIn() && LoginCheck(context).submitLogin(*account))
            checkLoggedIn(context, account->name);
        // Wiped again whether or not the login was sent.
        credentials::wipe(account->password);
    }
    report.findings = std::move(context.findings);
    // movedForum, set when the login page answered from another address, adds the [General] lines.
    report.proposedSection = proposedSection(context.proposal, context.movedForum);
    return report;
}

}  // namespace check
