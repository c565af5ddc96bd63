/*
 * Derives profile guesses from page text and link addresses, and formats the section to propose.
 * Phrase guesses split text at runs of Unicode punctuation and symbols and keep only pieces of 2
 * to 20 characters. profilePathOf turns a link into a path relative to the forum's path, dropping
 * volatile query parameters. proposedSection writes each profile field as key=value, joining lists
 * with a comma and a space.
 */
#include "check/ProfileProposal.h"

#include "browser/contract/WebAddress.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <array>

namespace check {

namespace {

namespace keys = config::profile_keys;

// A phrase is cut at punctuation, which the configuration file cannot hold
// in a list (a comma, a semicolon) or which is never part of a fixed phrase.
const QRegularExpression& punctuation()
{
    static const QRegularExpression marks(QStringLiteral("[\\p{P}\\p{S}|]+"));
    return marks;
}

constexpr int LongestPhrase = 20;

// Both bounds are inclusive and count UTF-16 units: a one-letter piece is rejected, a 20-unit
// piece is kept.
bool usable(const QString& phrase)
{
    return phrase.size() >= 2 && phrase.size() <= LongestPhrase;
}

bool isVolatileParameter(const QString& name, const QString& value)
{
    static const std::array<QString, 9> names{QStringLiteral("formhash"), QStringLiteral("token"), QStringLiteral("sectok"),
                                              QStringLiteral("sid"), QStringLiteral("hash"), QStringLiteral("csrf"),
                                              QStringLiteral("nonce"), QStringLiteral("_token"), QStringLiteral("sesskey")};
    static const QRegularExpression digit(QStringLiteral("\\d"));
    // Any value of six or more characters that holds a digit counts as volatile, whatever its
    // name: page=123456 is dropped, while page=12 and mod=logout stay.
    return std::find(names.begin(), names.end(), name.toLower()) != names.end()
        || (value.size() >= 6 && value.contains(digit));
}

}  // namespace

std::optional<QString> phraseBeforeName(const QString& text, const QString& accountName)
{
    if (accountName.isEmpty())
        return std::nullopt;
    const qsizetype at = text.indexOf(accountName, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // lastIndexOf gives -1 when no newline comes before the name, so the +1 starts the line at 0.
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), at) + 1;
    // The words nearest the name: what stands further left is often a menu.
    const QStringList pieces = text.mid(lineStart, at - lineStart).split(punctuation(), Qt::SkipEmptyParts);
    // Scanning from the right: before the name in "Home | Hi, Demo" the pieces are "Home ", " Hi"
    // and " ". The last trims to nothing and fails usable, so "Hi" is returned.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        if (usable(piece->trimmed()))
            return piece->trimmed();
    }
    return std::nullopt;
}

std::optional<QString> phraseNotIn(const QString& text, const QString& other)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString shown = line.simplified();
        // Lines the other text already shows whole, after whitespace is simplified, are skipped.
        if (shown.isEmpty() || other.contains(shown))
            continue;
        // value(0) is empty for a line made only of punctuation, which usable then rejects.
        const QString clause = shown.split(punctuation(), Qt::SkipEmptyParts).value(0).trimmed();
        if (usable(clause) && !other.contains(clause))
            return clause;
    }
    return std::nullopt;
}

std::optional<QString> commonLoginPagePhrase(const QString& text)
{
    static const std::array<QString, 8> common{
        QStringLiteral("找回密码"),        QStringLiteral("忘记密码"),       QStringLiteral("忘记了密码"),
        QStringLiteral("Forgot your password"), QStringLiteral("Forgot password"), QStringLiteral("Lost password"),
        QStringLiteral("Remember me"),     QStringLiteral("记住我")};
    for (const QString& phrase : common) {
        // The search is case-sensitive; the list's order decides which phrase is returned when
        // several appear.
        if (text.contains(phrase))
            return phrase;
    }
    return std::nullopt;
}

std::optional<QString> profilePathOf(const QUrl& link, const QUrl& forum)
{
    QString base = forum.path();
    // With the trailing '/', forum /bbs matches links under /bbs/ but not /bbsx/; a link to the
    // base itself gives nothing.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString path = link.path();
    if (!link.isValid() || !browser::isSameOrigin(link, forum) || !path.startsWith(base) || path.size() == base.size())
        return std::nullopt;
    QUrlQuery kept;
    // Names and values are compared fully decoded, and the kept ones are encoded again by
    // toString.
    for (const auto& [name, value] : QUrlQuery(link).queryItems(QUrl::FullyDecoded)) {
        if (!isVolatileParameter(name, value))
            kept.addQueryItem(name, value);
    }
    QUrl relative;
    // A QUrl with only a path and a query gives a relative reference such as
    // member.php?mod=logout.
    relative.setPath(path.mid(base.size()));
    relative.setQuery(kept);
    return relative.toString(QUrl::FullyEncoded);
}

QStringList proposedSection(const config::ForumProfile& profile, const std::optional<QString>& movedForum)
{
    const QString separator = QStringLiteral(", ");
    QStringList lines;
    // The [General] lines come only for a moved forum; otherwise the result starts at [forum].
    if (movedForum)
        lines << QStringLiteral("[General]") << QStringLiteral("forum=") + *movedForum;
    lines << QStringLiteral("[forum]") << keys::LoginPage + QLatin1Char('=') + profile.loginPage
          << keys::LogoutLink + QLatin1Char('=') + profile.logoutLink
          << keys::LoginPagePhrases + QLatin1Char('=') + profile.loginPagePhrases.join(separator)
          << keys::WelcomePhrases + QLatin1Char('=') + profile.welcomePhrases.join(separator)
          << keys::WelcomeNamesAccount + (profile.welcomeNamesAccount ? QStringLiteral("=true") : QStringLiteral("=false"));
    // An empty list cannot be written: the key is left out, and means none.
    if (!profile.guestPhrases.isEmpty())
        lines << keys::GuestPhrases + QLatin1Char('=') + profile.guestPhrases.join(separator);
    lines << keys::FailurePhrases + QLatin1Char('=') + profile.failurePhrases.join(separator)
          << keys::UsernameField + QLatin1Char('=') + profile.usernameField
          << keys::PasswordField + QLatin1Char('=') + profile.passwordField;
    return lines;
}

}  // namespace check
