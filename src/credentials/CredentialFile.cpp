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

// Why the opened file is not to be read, or empty when it may be.
QString unsafeBecause(const struct stat& status)
{
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to user %1, not to the user the service runs as (%2)")
            .arg(status.st_uid)
            .arg(::geteuid());
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users may read or change it (mode %1; make it 0600 or 0400)")
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

}  // namespace

CredentialFileResult readCredentialFile(const QString& directory, const QString& account)
{
    if (account.isEmpty() || account.contains(QLatin1Char('/')) || account == QLatin1String(".")
        || account == QLatin1String(".."))
        return {CredentialFileOutcome::Missing, QStringLiteral("the account name cannot name a file"), {}};
    const QString path = directory + QLatin1Char('/') + account;

    const auto folder = platform::openTrustedFolder(directory, platform::FolderOwners::MeOrRoot);
    if (!folder)
        return {folder.error().missing ? CredentialFileOutcome::Missing : CredentialFileOutcome::Unsafe,
                QStringLiteral("$CREDENTIALS_DIRECTORY is refused: %1").arg(folder.error().reason), {}};

    const auto file = platform::openRegularFile(path, platform::Links::Refuse);
    if (!file && file.error().openError == ENOENT)
        return {CredentialFileOutcome::Missing, QStringLiteral("there is no file %1").arg(path), {}};
    if (!file && (file.error().openError == ELOOP || file.error().notRegular))
        return {CredentialFileOutcome::Unsafe, file.error().reason, {}};
    if (!file)
        return {CredentialFileOutcome::Unusable, file.error().reason, {}};
    if (const QString reason = unsafeBecause(file->status); !reason.isEmpty())
        return {CredentialFileOutcome::Unsafe, QStringLiteral("%1 is refused: %2").arg(path, reason), {}};

    // Room for the longest password, its line end and one byte more, which
    // tells a longer file apart.
    std::array<char, MaxPasswordBytes + 3> bytes{};
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t got = ::read(file->fd.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            wipe(bytes.data(), bytes.size());
            return {CredentialFileOutcome::Unusable,
                    QStringLiteral("%1 cannot be read: %2").arg(path, platform::systemError(error)), {}};
        }
        if (got == 0)
            break;
        size += std::size_t(got);
    }
    if (size > 0 && bytes[size - 1] == '\n') {
        --size;
        if (size > 0 && bytes[size - 1] == '\r')
            --size;
    }

    CredentialFileResult result{CredentialFileOutcome::Read, {}, {}};
    if (size == 0) {
        result = {CredentialFileOutcome::Unusable, QStringLiteral("%1 is empty").arg(path), {}};
    } else if (size > std::size_t(MaxPasswordBytes)) {
        result = {CredentialFileOutcome::Unusable,
                  QStringLiteral("%1 holds more than %2 bytes").arg(path).arg(MaxPasswordBytes), {}};
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        result.password = utf8(QByteArrayView(bytes.data(), qsizetype(size)));
        if (utf8.hasError()) {
            wipe(result.password);
            result = {CredentialFileOutcome::Unusable, QStringLiteral("%1 is not UTF-8 text").arg(path), {}};
        }
    }
    wipe(bytes.data(), bytes.size());
    return result;
}

}  // namespace credentials
