/*
 * Checks a credential name against fixed rules: not empty, at most 255 characters, only ASCII
 * letters, digits, '_', '-' and '.', and neither "." nor "..". The message of the first rule
 * broken is returned.
 */
#include "credentials/CredentialName.h"

#include <algorithm>

namespace credentials {

namespace {

// systemd's limit, that of a file name.
constexpr qsizetype MaxCredentialNameLength = 255;

bool allowed(QChar character)
{
    // Compares UTF-16 code units, so any non-ASCII character, such as 'é', fails.
    const char16_t c = character.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
           || c == u'-' || c == u'.';
}

}  // namespace

platform::Expected<void, QString> checkCredentialName(const QString& name)
{
    if (name.isEmpty())
        return platform::failure(QStringLiteral("a credential name is not empty"));
    if (name.size() > MaxCredentialNameLength)
        return platform::failure(
            QStringLiteral("a credential name has at most %1 characters").arg(MaxCredentialNameLength));
    if (!std::all_of(name.begin(), name.end(), allowed))
        return platform::failure(
            QStringLiteral("a credential name holds only ASCII letters, digits, '_', '-' and '.'"));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return platform::failure(QStringLiteral("a credential name is not \".\" or \"..\""));
    return {};
}

}  // namespace credentials
