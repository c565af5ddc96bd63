/*
 * Builds the advice that failure messages end with: a shell command that stores an account's
 * password for a forum, and the systemd directives that hand a service its password as a
 * credential. rightPasswordAdvice chooses between these by the origin of the refused password.
 */
#include "credentials/PasswordSource.h"

#include <QRegularExpression>

namespace credentials {

namespace {

// One word of a command line the user can paste into a shell as it stands.
QString shellWord(const QString& word)
{
    // A word made only of these characters stays bare. Any other word is single-quoted, with each
    // ' inside written as '\'' (close, escaped quote, reopen). For example, it's becomes
    // 'it'\''s', and an empty word becomes ''.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9@%+=:,./_-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

QString storePasswordCommand(const QString& account, const QString& forum)
{
    return QStringLiteral("quellon-online --forum %1 --store-password %2").arg(shellWord(forum), shellWord(account));
}

QString credentialFileAdvice(const QString& credentialName)
{
    return QStringLiteral("give the service the password as the systemd credential %1 "
                          "(LoadCredentialEncrypted=%1:FILE or LoadCredential=%1:FILE), which it reads from "
                          "$CREDENTIALS_DIRECTORY")
        .arg(credentialName);
}

QString rightPasswordAdvice(const PasswordOrigin& origin, const QString& account)
{
    switch (origin.source) {
    case PasswordSource::CredentialFile:
        return QStringLiteral("put the account's right password in its credential %1 "
                              "(LoadCredentialEncrypted=%1:FILE or LoadCredential=%1:FILE) and restart the service")
            .arg(origin.credentialName);
    case PasswordSource::Keyring:
        break;
    }
    // Keyring is the default origin, and its advice names the forum recorded in the origin.
    return QStringLiteral("store the account's right password in the keyring: %1")
        .arg(storePasswordCommand(account, origin.forum));
}

}  // namespace credentials
