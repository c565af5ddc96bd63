/*
 * Reads an account's password from a credential folder, refusing any file that others could read
 * or swap. It checks the account name, opens the folder through openTrustedFolder and the file
 * without following links, and checks owner and mode. It then reads a bounded number of bytes,
 * strips one line end, and passes the bytes to passwordIn for the length and UTF-8 checks. Each
 * refusal maps to one CredentialFileOutcome, and the byte buffer is wiped before returning.
 */
#include "credentials/CredentialFile.h"

#include "credentials/PasswordInput.h"
#include "credentials/SecretText.h"
#include "platform/RegularFile.h"
#include "platform/SystemCalls.h"
#include "platform/TrustedFolder.h"

#include <QFile>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace credentials {

namespace {

platform::Unexpected<CredentialFileFailure> refused(CredentialFileOutcome outcome, const QString& detail)
{
    return platform::failure(CredentialFileFailure{outcome, detail});
}

// Whether the opened file may be read, or why not.
platform::Expected<void, QString> checkSafe(const struct stat& status)
{
    // Compares the owner with the effective user id: a file of uid 0 read by a process running as
    // 1000 is refused.
    if (status.st_uid != ::geteuid())
        return platform::failure(QStringLiteral("it belongs to user %1, not to the user the service runs as (%2)")
                                     .arg(status.st_uid)
                                     .arg(::geteuid()));
    // Any group or other bit refuses the file, execute alone included. Mode 0640 or 0601 fails,
    // while 0600 and 0400 pass. The mode prints as four octal digits, for example 0644.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return platform::failure(QStringLiteral("other users may read or change it (mode %1; make it 0600 or 0400)")
                                     .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return {};
}

// The password in a credential file's content (without its line end), or
// why it holds none.
CredentialFilePassword passwordIn(QByteArrayView content, const QString& path)
{
    if (content.isEmpty())
        return refused(CredentialFileOutcome::Unusable, QStringLiteral("%1 is empty").arg(path));
    // The limit counts bytes before decoding, after the caller has stripped the line end.
    if (content.size() > MaxPasswordBytes)
        return refused(CredentialFileOutcome::Unusable,
                       QStringLiteral("%1 holds more than %2 bytes").arg(path).arg(MaxPasswordBytes));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString password = utf8(content);
    if (utf8.hasError()) {
        wipe(password);
        return refused(CredentialFileOutcome::Unusable, QStringLiteral("%1 is not UTF-8 text").arg(path));
    }
    return password;
}

}  // namespace

CredentialFilePassword readCredentialFile(const QString& directory, const QString& account)
{
    // Names that would leave the folder or name the folder itself are refused before anything is
    // opened.
    if (account.isEmpty() || account.contains(QLatin1Char('/')) || account == QLatin1String(".")
        || account == QLatin1String(".."))
        return refused(CredentialFileOutcome::Missing, QStringLiteral("the account name cannot name a file"));
    const QString path = directory + QLatin1Char('/') + account;

    const auto folder = platform::openTrustedFolder(directory, platform::FolderOwners::MeOrRoot);
    if (!folder)
        return refused(folder.error().missing ? CredentialFileOutcome::Missing : CredentialFileOutcome::Unsafe,
                       QStringLiteral("$CREDENTIALS_DIRECTORY is refused: %1").arg(folder.error().reason));

    const auto file = platform::openRegularFile(path, platform::Links::Refuse);
    if (!file && file.error().openError == ENOENT)
        return refused(CredentialFileOutcome::Missing, QStringLiteral("there is no file %1").arg(path));
    // ELOOP and a non-regular file are reported Unsafe; any other open error, except a missing
    // file, is Unusable.
    if (!file && (file.error().openError == ELOOP || file.error().notRegular))
        return refused(CredentialFileOutcome::Unsafe, file.error().reason);
    if (!file)
        return refused(CredentialFileOutcome::Unusable, file.error().reason);
    if (const platform::Expected<void, QString> safe = checkSafe(file->status); !safe)
        return refused(CredentialFileOutcome::Unsafe, QStringLiteral("%1 is refused: %2").arg(path, safe.error()));

    // Room for the longest password, its line end and one byte more, which
    // tells a longer file apart.
    std::array<char, MaxPasswordBytes + 3> bytes{};
    std::size_t size = 0;
    // Stops once the buffer is full. With a limit of 4, "abcde\r\n" fills the 7 bytes, strips to 5
    // and fails the length check, while "abcd\r\n" strips to 4 and passes.
    while (size < bytes.size()) {
        const ssize_t got = ::read(file->fd.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            wipe(bytes.data(), bytes.size());
            return refused(CredentialFileOutcome::Unusable,
                           QStringLiteral("%1 cannot be read: %2").arg(path, platform::systemError(error)));
        }
        if (got == 0)
            break;
        size += std::size_t(got);
    }
    // Strips a single "\n" or "\r\n". A second line end stays, so "pw\n\n" keeps "pw\n" as the
    // password.
    if (size > 0 && bytes[size - 1] == '\n') {
        --size;
        if (size > 0 && bytes[size - 1] == '\r')
            --size;
    }

    CredentialFilePassword result = passwordIn(QByteArrayView(bytes.data(), qsizetype(size)), path);
    wipe(bytes.data(), bytes.size());
    return result;
}

}  // namespace credentials
