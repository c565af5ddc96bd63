#include "startup/AccountsFile.h"

#include "platform/RegularFile.h"

#include <QStringDecoder>

namespace startup {

namespace {

// A list of a few hundred accounts is some kilobytes; anything much larger
// is not one.
constexpr qint64 MaxAccountsFileBytes = 64 * 1024;

}  // namespace

AccountsFile readAccountsFile(const QString& path)
{
    AccountsFile result;
    const platform::RegularFileContent file =
        platform::readRegularFile(path, MaxAccountsFileBytes, platform::Links::Follow);
    if (!file.problem.isEmpty()) {
        result.problem = QStringLiteral("--accounts-file: ") + file.problem;
        return result;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(file.bytes);
    if (utf8.hasError()) {
        result.problem = QStringLiteral("--accounts-file: %1 is not UTF-8 text").arg(path);
        return result;
    }
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            result.accounts.append(name);
    }
    return result;
}

}  // namespace startup
