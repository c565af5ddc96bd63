/*
 * Holds a parsed page's elements and answers queries over them. The builder creates elements in
 * tree order through createElement and then calls finishTree once to index links, body and base
 * address; resolve uses that base afterwards. requestLoad forwards a link's or form's request to
 * the browser once a requester has been set.
 */
#include "browser/HtmlDocument.h"

#include "browser/contract/Error.h"
#include "browser/PageAddress.h"

namespace browser {

HtmlDocument::HtmlDocument(QUrl url, QByteArray encoding)
    : m_url(std::move(url))
    , m_baseUrl(m_url)
    , m_encoding(std::move(encoding))
{
}

ElementCollection& HtmlDocument::all()
{
    return m_all;
}

ElementCollection& HtmlDocument::links()
{
    return m_links;
}

std::unique_ptr<ElementCollection> HtmlDocument::getElementsByTagName(const QString& tagName)
{
    // Lower-casing matches the lower-case local names, so "DIV" finds div elements; "*" returns
    // every element in tree order.
    const QString wanted = tagName.toLower();
    auto found = std::make_unique<ElementList>();
    for (HtmlElement* element : m_all.items()) {
        if (wanted == QLatin1String("*") || element->localName() == wanted)
            found->append(element);
    }
    return found;
}

Element& HtmlDocument::body()
{
    if (!m_body)
        throw Error("The document has no body.");
    return *m_body;
}

HtmlElement& HtmlDocument::createElement(QString localName, Attributes attributes)
{
    HtmlElement& element = m_storage.emplace_back(*this, std::move(localName), std::move(attributes));
    m_all.append(&element);
    return element;
}

void HtmlDocument::finishTree()
{
    bool baseFound = false;
    for (HtmlElement* element : m_all.items()) {
        if (element->isLink())
            m_links.append(element);
        // Only a body whose parent is html counts, so a frameset page leaves m_body null and
        // body() throws.
        if (!m_body && element->is(QLatin1String("body")) && element->parent()
            && element->parent()->is(QLatin1String("html")))
            m_body = element;
        // The first base with an href wins; later ones leave the base address alone.
        if (!baseFound && element->is(QLatin1String("base")) && element->hasAttribute(QLatin1String("href"))) {
            baseFound = true;
            m_baseUrl = baseAddress(m_url, element->attribute(QLatin1String("href")));
        }
    }
}

QUrl HtmlDocument::resolve(const QString& reference) const
{
    return resolveReference(m_baseUrl, reference);
}

void HtmlDocument::requestLoad(const PageRequest& request) const
{
    // Before the browser sets a requester, a load request is dropped without effect.
    if (m_requestLoad)
        m_requestLoad(request);
}

}  // namespace browser
