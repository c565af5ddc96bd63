#include "credentials/PasswordCommands.h"

#include "credentials/CredentialFile.h"
#include "credentials/CredentialName.h"
#include "credentials/CredentialsLog.h"
#include "credentials/SecretText.h"
#include "platform/ExitStatus.h"
#include "platform/PrintableText.h"

#include <QRegularExpression>

namespace credentials {

namespace {

CommandOutcome done(const QString& message)
{
    qCInfo(credentialsLog).noquote() << message;
    return {platform::ExitNormal, message};
}

CommandOutcome failed(int exitStatus, const QString& message)
{
    qCWarning(credentialsLog).noquote() << message;
    return {exitStatus, message};
}

QString whose(const QString& account, const QString& forum)
{
    return QStringLiteral("%1 on %2").arg(account, forum);
}

// One word of a command line the user can paste into a shell as it stands.
QString shellWord(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9@%+=:,./_-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The whole command, forum included: a password stored without it would be
// kept for whichever forum the configuration names, not this one.
QString howToStore(const QString& account, const QString& forum)
{
    return QStringLiteral("store one with: quellon-online --forum %1 --store-password %2")
        .arg(shellWord(forum), shellWord(account));
}

// What a login cannot use, as the keyring is outside input like any other:
// empty, or longer than --store-password would ever have stored.
QString unusable(const QString& password)
{
    if (password.isEmpty())
        return QStringLiteral("it is empty");
    if (password.size() > MaxPasswordBytes)
        return QStringLiteral("it is longer than %1 characters").arg(MaxPasswordBytes);
    return {};
}

// A keyring that did not do what was asked: what the user reads and the
// status the program ends with. `task` says what was asked ("store").
CommandOutcome keyringFailure(const StoreResult& result, const QString& task, const QString& account,
                              const QString& forum)
{
    const QString detail = platform::printable(result.detail);
    switch (result.outcome) {
    case StoreOutcome::NotFound:
        return failed(platform::ExitNoStoredPassword,
                      QStringLiteral("the keyring holds no password of %1; %2")
                          .arg(whose(account, forum), howToStore(account, forum)));
    case StoreOutcome::Locked:
        return failed(platform::ExitKeyringLocked,
                      QStringLiteral("the keyring is locked or refused access (%1); unlock it and try again")
                          .arg(detail));
    case StoreOutcome::NoKeyring:
        return failed(platform::ExitNoKeyring,
                      QStringLiteral("no keyring service is running (%1); passwords are never stored in plain text")
                          .arg(detail));
    case StoreOutcome::Done:
    case StoreOutcome::Failed:
        break;
    }
    // A keyring that answers but cannot do it (no login collection yet, say,
    // before the desktop login has opened it) may well do it later: the
    // status a service manager retries, with the keyring's own words.
    return failed(platform::ExitKeyringLocked,
                  QStringLiteral("the keyring could not %1 the password of %2 (%3)").arg(task, whose(account, forum), detail));
}

}  // namespace

CommandOutcome storePassword(PasswordStore& store, const QString& account, const QString& forum, GivenPassword given)
{
    if (!given.password)
        return failed(platform::ExitNoPasswordGiven,
                      QStringLiteral("nothing stored for %1: %2").arg(whose(account, forum), given.problem));
    const StoreResult result = store.write(account, *given.password);
    wipe(*given.password);
    if (result.outcome != StoreOutcome::Done)
        return keyringFailure(result, QStringLiteral("store"), account, forum);
    return done(QStringLiteral("the password of %1 is stored in the keyring").arg(whose(account, forum)));
}

CommandOutcome forgetPassword(PasswordStore& store, const QString& account, const QString& forum)
{
    const StoreResult result = store.remove(account);
    if (result.outcome == StoreOutcome::NotFound)
        return failed(platform::ExitNoStoredPassword,
                      QStringLiteral("the keyring holds no password of %1; nothing to forget").arg(whose(account, forum)));
    if (result.outcome != StoreOutcome::Done)
        return keyringFailure(result, QStringLiteral("remove"), account, forum);
    return done(QStringLiteral("the password of %1 is removed from the keyring").arg(whose(account, forum)));
}

LoginPassword readCredentialPassword(const QString& directory, const QString& account, const QString& credential)
{
    CredentialFileResult result = readCredentialFile(directory, credential);
    const QString detail = platform::printable(result.detail);
    const QString whose = credential == account ? account : QStringLiteral("%1 (credential %2)").arg(account, credential);
    switch (result.outcome) {
    case CredentialFileOutcome::Read:
        qCInfo(credentialsLog).noquote() << "the password of" << whose << "is read from the credentials directory";
        return {std::move(result.password), {}};
    case CredentialFileOutcome::Missing:
        // systemd takes no such name: the account needs a credential named apart.
        if (const QString problem = credentialNameProblem(credential); !problem.isEmpty()) {
            return {std::nullopt,
                    failed(platform::ExitNoStoredPassword,
                           QStringLiteral("no credential holds the password of %1 (%2); %1 cannot be a systemd "
                                          "credential's name (%3), so name one for it: --account %1=NAME or the "
                                          "line \"%1 NAME\" in the accounts file, with systemd-creds encrypt "
                                          "--name=NAME and LoadCredentialEncrypted=NAME:FILE")
                               .arg(account, detail, problem))};
        }
        return {std::nullopt,
                failed(platform::ExitNoStoredPassword,
                       QStringLiteral("no credential holds the password of %1 (%2); give it to the service with "
                                      "LoadCredentialEncrypted=%3:FILE or LoadCredential=%3:FILE")
                           .arg(whose, detail, credential))};
    case CredentialFileOutcome::Unsafe:
    case CredentialFileOutcome::Unusable:
        break;
    }
    return {std::nullopt, failed(platform::ExitNoStoredPassword,
                                 QStringLiteral("the credential of %1 is not used: %2").arg(whose, detail))};
}

LoginPassword readLoginPassword(PasswordReader& store, const QString& account, const QString& forum)
{
    StoreResult result = store.read(account);
    if (result.outcome == StoreOutcome::Done) {
        if (const QString flaw = unusable(result.password); !flaw.isEmpty()) {
            wipe(result.password);
            return {std::nullopt, failed(platform::ExitNoStoredPassword,
                                         QStringLiteral("the keyring holds no usable password of %1 (%2); %3")
                                             .arg(whose(account, forum), flaw, howToStore(account, forum)))};
        }
    }
    if (result.outcome != StoreOutcome::Done) {
        wipe(result.password);
        return {std::nullopt, keyringFailure(result, QStringLiteral("read"), account, forum)};
    }
    qCInfo(credentialsLog).noquote() << "the password of" << whose(account, forum) << "is read from the keyring";
    return {std::move(result.password), {}};
}

LoginPasswords readLoginPasswords(const QStringList& accounts,
                                  const std::function<LoginPassword(const QString& account)>& readOne)
{
    QStringList passwords;
    for (const QString& account : accounts) {
        LoginPassword read = readOne(account);
        if (!read.password) {
            for (QString& password : passwords)
                wipe(password);
            return {std::nullopt, std::move(read.failure)};
        }
        passwords.append(std::move(*read.password));
    }
    return {std::move(passwords), {}};
}

}  // namespace credentials
