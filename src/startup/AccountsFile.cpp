/*
 * Reads the service's accounts file into an AccountsFile: the bytes are read, decoded as UTF-8,
 * and then taken line by line. The first fault ends the read with one message naming the option,
 * so no part of a faulty file is used.
 */
#include "startup/AccountsFile.h"

#include "credentials/CredentialName.h"
#include "platform/RegularFile.h"

#include <QStringDecoder>

#include <algorithm>

namespace startup {

namespace {

// A list of a few hundred accounts is some kilobytes; anything much larger
// is not one.
constexpr qint64 MaxAccountsFileBytes = 64 * 1024;

}  // namespace

platform::Expected<AccountsFile, QString> readAccountsFile(const QString& path)
{
    using platform::failure;
    const platform::Expected<QByteArray, QString> file =
        platform::readRegularFile(path, MaxAccountsFileBytes, platform::Links::Follow);
    // The read's own reason is passed on with the option's name in front.
    if (!file)
        return failure(QStringLiteral("--accounts-file: ") + file.error());
    // A stateless decoder carries nothing over from an earlier call; hasError() reports any byte
    // sequence that is not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*file);
    if (utf8.hasError())
        return failure(QStringLiteral("--accounts-file: %1 is not UTF-8 text").arg(path));
    AccountsFile result;
    // Only '\n' splits lines; the '\r' a CRLF file leaves at a line's end is removed by trimmed().
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The later of the last space and the last tab splits the line: "Jane Doe box" gives the
        // account "Jane Doe" and the credential "box".
        const qsizetype lastBlank = std::max(line.lastIndexOf(QLatin1Char(' ')), line.lastIndexOf(QLatin1Char('\t')));
        // With no blank, the whole line is the account, and no credential is named for it.
        if (lastBlank < 0) {
            result.accounts.append(line);
            continue;
        }
        // trimmed() removes any further blanks before the split: "Jane \tbox" gives "Jane".
        const QString account = line.left(lastBlank).trimmed();
        const QString credential = line.mid(lastBlank + 1);
        if (const platform::Expected<void, QString> named = credentials::checkCredentialName(credential); !named)
            return failure(QStringLiteral("--accounts-file: %1, line %2: '%3' cannot name a credential: %4")
                               .arg(path)
                               .arg(index + 1)
                               .arg(credential, named.error()));
        // Account names and repeats are not checked here; readAccounts checks each one and refuses
        // an account given twice.
        result.accounts.append(account);
        result.credentialNames.insert(account, credential);
    }
    return result;
}

}  // namespace startup
