/*
 * Turns the results of keyring and credential-file requests into a CommandOutcome: an exit status
 * and one line for the user, logged at info level on success and at critical level on failure.
 * storePassword and forgetPassword wrap a PasswordStore's write and remove. readLoginPassword and
 * readCredentialPassword fetch one login's password from the keyring or from a systemd credential
 * file, and readLoginPasswords gathers one per account through the reader it is given, stopping at
 * the first failure. Every keyring failure goes through keyringFailure, which chooses the exit
 * status from the StoreOutcome.
 */
#include "credentials/PasswordCommands.h"

#include "credentials/CredentialFile.h"
#include "credentials/CredentialName.h"
#include "credentials/CredentialsLog.h"
#include "credentials/PasswordSource.h"
#include "credentials/SecretText.h"
#include "platform/ExitStatus.h"
#include "platform/PrintableText.h"

namespace credentials {

using platform::failure;

namespace {

// Pairs the logged line with the normal exit status, so the text the caller prints is the same as
// the text in the log.
CommandOutcome done(const QString& message)
{
    qCInfo(credentialsLog).noquote() << message;
    return {platform::ExitNormal, message};
}

// Every failure ends the program: an error, not a warning.
CommandOutcome failed(int exitStatus, const QString& message)
{
    qCCritical(credentialsLog).noquote() << message;
    return {exitStatus, message};
}

QString whose(const QString& account, const QString& forum)
{
    return QStringLiteral("%1 on %2").arg(account, forum);
}

QString howToStore(const QString& account, const QString& forum)
{
    // The pasted command carries the forum, so following it stores the password for the same forum
    // that failed.
    return QStringLiteral("store one with: ") + storePasswordCommand(account, forum);
}

// What a login cannot use, as the keyring is outside input like any other:
// empty, or longer than --store-password would ever have stored.
QString unusable(const QString& password)
{
    if (password.isEmpty())
        return QStringLiteral("it is empty");
    // size() counts UTF-16 units, so 4096 units pass and 4097 are refused.
    if (password.size() > MaxPasswordBytes)
        return QStringLiteral("it is longer than %1 characters").arg(MaxPasswordBytes);
    // An empty result means usable, and callers test it with isEmpty.
    return {};
}

// A keyring that did not do what was asked: what the user reads and the
// status the program ends with. `task` says what was asked ("store");
// `withoutKeyring`, when given, how to do without one.
CommandOutcome keyringFailure(const StoreFailure& result, const QString& task, const QString& account,
                              const QString& forum, const QString& withoutKeyring = {})
{
    const QString detail = platform::printable(result.detail);
    // NotFound, Locked and NoKeyring each get their own status. Failed breaks out to the shared
    // message below, which ends with ExitKeyringLocked.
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
                              .arg(detail)
                          + (withoutKeyring.isEmpty() ? QString() : QStringLiteral("; without a keyring, ") + withoutKeyring));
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
    // A refused password carries the reason from readPassword, and that reason follows "nothing
    // stored for …".
    if (!given)
        return failed(platform::ExitNoPasswordGiven,
                      QStringLiteral("nothing stored for %1: %2").arg(whose(account, forum), given.error()));
    const StoreChange result = store.write(account, *given);
    // The password is wiped right after the write, whatever the result, so neither message path
    // returns with it still held here.
    wipe(*given);
    if (!result)
        return keyringFailure(result.error(), QStringLiteral("store"), account, forum);
    return done(QStringLiteral("the password of %1 is stored in the keyring").arg(whose(account, forum)));
}

CommandOutcome forgetPassword(PasswordStore& store, const QString& account, const QString& forum)
{
    const StoreChange result = store.remove(account);
    // NotFound gets its own text here because keyringFailure's NotFound message tells the user to
    // store a password, which does not fit a request to forget one.
    if (!result && result.error().outcome == StoreOutcome::NotFound)
        return failed(platform::ExitNoStoredPassword,
                      QStringLiteral("the keyring holds no password of %1; nothing to forget").arg(whose(account, forum)));
    if (!result)
        return keyringFailure(result.error(), QStringLiteral("remove"), account, forum);
    return done(QStringLiteral("the password of %1 is removed from the keyring").arg(whose(account, forum)));
}

LoginPassword readCredentialPassword(const QString& directory, const QString& account, const QString& credential)
{
    CredentialFilePassword result = readCredentialFile(directory, credential);
    // This local shadows the whose() helper. The account and credential "ann"/"ann" give "ann",
    // and "ann"/"ann-forum" give "ann (credential ann-forum)".
    const QString whose = credential == account ? account : QStringLiteral("%1 (credential %2)").arg(account, credential);
    if (result) {
        qCInfo(credentialsLog).noquote() << "the password of" << whose << "is read from the credentials directory";
        return std::move(*result);
    }
    const QString detail = platform::printable(result.error().detail);
    switch (result.error().outcome) {
    case CredentialFileOutcome::Missing:
        // systemd takes no such name: the account needs a credential named apart.
        if (const platform::Expected<void, QString> named = checkCredentialName(credential); !named) {
            return failure(failed(platform::ExitNoStoredPassword,
                                  QStringLiteral("no credential holds the password of %1 (%2); %1 cannot be a systemd "
                                                 "credential's name (%3), so name one for it: --account %1=NAME or the "
                                                 "line \"%1 NAME\" in the accounts file, with systemd-creds encrypt "
                                                 "--name=NAME and LoadCredentialEncrypted=NAME:FILE")
                                      .arg(account, detail, named.error())));
        }
        // The name is acceptable, so the advice loads the credential under exactly that name.
        return failure(failed(platform::ExitNoStoredPassword,
                              QStringLiteral("no credential holds the password of %1 (%2); give it to the service with "
                                             "LoadCredentialEncrypted=%3:FILE or LoadCredential=%3:FILE")
                                  .arg(whose, detail, credential)));
    case CredentialFileOutcome::Unsafe:
    case CredentialFileOutcome::Unusable:
        break;
    }
    // Unsafe and Unusable end here with the file's own detail. Every credential failure ends with
    // ExitNoStoredPassword.
    return failure(failed(platform::ExitNoStoredPassword,
                          QStringLiteral("the credential of %1 is not used: %2").arg(whose, detail)));
}

LoginPassword readLoginPassword(PasswordReader& store, const QString& account, const QString& forum,
                                const QString& withoutKeyring)
{
    StoredPassword result = store.read(account);
    if (!result)
        return failure(keyringFailure(result.error(), QStringLiteral("read"), account, forum, withoutKeyring));
    if (const QString flaw = unusable(*result); !flaw.isEmpty()) {
        // A password that was read but cannot be used is wiped before the failure is returned. It
        // ends with the same status as a missing one.
        wipe(*result);
        return failure(failed(platform::ExitNoStoredPassword,
                              QStringLiteral("the keyring holds no usable password of %1 (%2); %3")
                                  .arg(whose(account, forum), flaw, howToStore(account, forum))));
    }
    qCInfo(credentialsLog).noquote() << "the password of" << whose(account, forum) << "is read from the keyring";
    return std::move(*result);
}

LoginPasswords readLoginPasswords(const QStringList& accounts,
                                  const std::function<LoginPassword(const QString& account)>& readOne)
{
    // Passwords are appended in the order of the accounts, so index i belongs to accounts[i].
    QStringList passwords;
    for (const QString& account : accounts) {
        LoginPassword read = readOne(account);
        if (!read) {
            // For accounts [a, b, c] where b fails, a's password is wiped, c is never read, and
            // only b's outcome is returned.
            for (QString& password : passwords)
                wipe(password);
            return failure(std::move(read).error());
        }
        passwords.append(std::move(*read));
    }
    // An empty account list gives an empty list as success.
    return passwords;
}

}  // namespace credentials
