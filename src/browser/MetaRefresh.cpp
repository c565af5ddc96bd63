/*
 * Parses the content of a meta refresh into a delay and an address, and finds the first such
 * element in a document whose content parses. parseMetaRefresh walks the string with one cursor,
 * in this order: spaces, whole seconds, an ignored fraction, an optional ';' or ',', an optional
 * "url=" prefix, then a quoted or bare address. findMetaRefresh goes through the elements in
 * document order, so a malformed earlier refresh does not hide a valid later one.
 */
#include "browser/MetaRefresh.h"

#include "browser/HtmlDocument.h"
#include "browser/HtmlWhitespace.h"

namespace browser {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

std::optional<MetaRefresh> parseMetaRefresh(const QString& content)
{
    qsizetype pos = 0;
    const qsizetype size = content.size();
    auto skipSpaces = [&] {
        while (pos < size && isHtmlSpace(content[pos]))
            ++pos;
    };
    skipSpaces();
    const qsizetype digitsStart = pos;
    while (pos < size && isDigit(content[pos]))
        ++pos;
    const QString digits = content.mid(digitsStart, pos - digitsStart);
    // A content that starts with '.', such as ".5;url=x", is still accepted, with a delay of zero;
    // any other start without a digit gives nothing.
    if (digits.isEmpty() && (pos >= size || content[pos] != QLatin1Char('.')))
        return std::nullopt;
    // Fractions are allowed and ignored.
    while (pos < size && (isDigit(content[pos]) || content[pos] == QLatin1Char('.')))
        ++pos;

    MetaRefresh refresh;
    bool ok = false;
    // Only the first nine digits are converted, which keeps the value well inside qint64:
    // "1234567890" gives 123456789 seconds. With no digits at all (".5") the conversion fails and
    // the delay is 0.
    const qint64 seconds = digits.left(9).toLongLong(&ok);
    refresh.delay = std::chrono::seconds(ok ? seconds : 0);

    skipSpaces();
    if (pos < size && (content[pos] == QLatin1Char(';') || content[pos] == QLatin1Char(',')))
        ++pos;
    skipSpaces();
    if (pos >= size)
        return refresh;
    // "url" counts as a prefix only when '=' follows it, after optional spaces; otherwise pos
    // stays put and "urlpage.html" is taken as the address itself.
    if (content.mid(pos, 3).compare(QLatin1String("url"), Qt::CaseInsensitive) == 0) {
        qsizetype after = pos + 3;
        while (after < size && isHtmlSpace(content[after]))
            ++after;
        if (after < size && content[after] == QLatin1Char('=')) {
            pos = after + 1;
            skipSpaces();
        }
    }
    if (pos < size && (content[pos] == QLatin1Char('"') || content[pos] == QLatin1Char('\''))) {
        const QChar quote = content[pos];
        const qsizetype end = content.indexOf(quote, pos + 1);
        // A quote that is never closed takes everything after it: "'a.html" gives "a.html".
        refresh.url = content.mid(pos + 1, end < 0 ? -1 : end - pos - 1);
    } else {
        refresh.url = content.mid(pos);
    }
    // An address that trims to empty means the page reloads itself, as the header's field says.
    refresh.url = refresh.url.trimmed();
    return refresh;
}

std::optional<MetaRefresh> findMetaRefresh(const HtmlDocument& document)
{
    for (const HtmlElement* element : document.elements()) {
        if (!element->is(QLatin1String("meta"))
            || element->attribute(QLatin1String("http-equiv")).trimmed().compare(QLatin1String("refresh"), Qt::CaseInsensitive) != 0)
            continue;
        if (std::optional<MetaRefresh> refresh = parseMetaRefresh(element->attribute(QLatin1String("content"))))
            return refresh;
    }
    return std::nullopt;
}

}  // namespace browser
