/*
 * Collects the distinct non-empty names of the page's INPUT elements in one pass. Every name goes
 * into a set so that it can be counted, but at most MaxListedInputNames of them are listed.
 */
#include "check/InputNames.h"

#include "browser/contract/ElementTags.h"
#include "platform/PrintableText.h"

#include <QSet>
#include <QStringList>

namespace check {

QString listInputNames(browser::Document& page)
{
    QSet<QString> seen;
    QStringList listed;
    browser::ElementCollection& all = page.all();
    const int count = all.length();
    for (int index = 0; index < count; ++index) {
        const browser::Element& element = all.item(index);
        if (!browser::hasTag(element, browser::InputTag))
            continue;
        const QString name = element.name();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        // Names past the cap still enter seen, so 53 distinct names list 50 and add "… and 3
        // more".
        if (listed.size() < MaxListedInputNames)
            listed.append(platform::printable(name));
    }
    if (listed.isEmpty())
        return QStringLiteral("none");
    const QString names = listed.join(QStringLiteral(", "));
    const qsizetype more = seen.size() - listed.size();
    return more > 0 ? names + QStringLiteral(" … and %1 more").arg(more) : names;
}

}  // namespace check
