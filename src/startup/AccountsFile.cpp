#include "startup/AccountsFile.h"

#include <QFile>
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("accounts file %1 cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray content = file.read(MaxAccountsFileBytes + 1);
    if (content.size() > MaxAccountsFileBytes) {
        result.problem = QStringLiteral("accounts file %1 is larger than %2 bytes").arg(path).arg(MaxAccountsFileBytes);
        return result;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(content);
    if (utf8.hasError()) {
        result.problem = QStringLiteral("accounts file %1 is not UTF-8 text").arg(path);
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
