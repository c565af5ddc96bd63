#pragma once

#include <QString>
#include <QUrl>

// How a page's own references become addresses, alike for a document and
// for a page read without one.
namespace browser {

// The page's base address: its first <base href>, resolved against the
// page's own address; the page's address when there is none or it is not
// valid.
inline QUrl baseAddress(const QUrl& page, const QString& baseHref)
{
    const QUrl base = page.resolved(QUrl(baseHref.trimmed()));
    return base.isValid() ? base : page;
}

// A reference from the page resolved against its base address. Browsers
// drop tabs and line breaks anywhere in an address and spaces around it.
inline QUrl resolveReference(const QUrl& base, const QString& reference)
{
    QString cleaned = reference.trimmed();
    cleaned.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return base.resolved(QUrl(cleaned, QUrl::TolerantMode));
}

// A link's href as a page reports it: absolute, or as written when it
// cannot be resolved.
inline QString linkAddress(const QUrl& base, const QString& reference)
{
    const QUrl resolved = resolveReference(base, reference);
    return resolved.isValid() ? resolved.toString(QUrl::FullyEncoded) : reference;
}

}  // namespace browser
