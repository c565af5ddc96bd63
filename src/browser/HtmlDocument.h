#pragma once

#include "browser/ElementList.h"
#include "browser/HtmlElement.h"
#include "browser/PageRequest.h"
#include "browser/contract/WebBrowser.h"

#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace browser {

// A loaded page: its elements in tree order and what they need to know
// about the page (address, base address, charset, how to start a load).
class HtmlDocument final : public Document {
public:
    // Called by links and forms of this document to load a new page.
    using LoadRequester = std::function<void(const PageRequest&)>;

    HtmlDocument(QUrl url, QByteArray encoding);
    // Documents are built away from the UI thread; the browser connects
    // them to itself when it takes them over.
    void setLoadRequester(LoadRequester requestLoad) { m_requestLoad = std::move(requestLoad); }

    ElementCollection& all() override;
    ElementCollection& links() override;
    std::unique_ptr<ElementCollection> getElementsByTagName(const QString& tagName) override;
    Element& body() override;

    // Creates an element owned by this document. Elements must be created in
    // tree order: that order is the order of All.
    HtmlElement& createElement(QString localName, Attributes attributes);
    // Indexes links, body and base address once the tree is complete.
    void finishTree();

    const std::vector<HtmlElement*>& elements() const { return m_all.items(); }
    const QUrl& url() const { return m_url; }
    const QByteArray& encoding() const { return m_encoding; }
    const QUrl& baseUrl() const { return m_baseUrl; }
    // A reference from the page resolved against its base address.
    QUrl resolve(const QString& reference) const;
    // The body (the first body element of html); null for a frameset page.
    const HtmlElement* bodyElement() const { return m_body; }
    void requestLoad(const PageRequest& request) const;

private:
    QUrl m_url;
    QUrl m_baseUrl;
    QByteArray m_encoding;
    LoadRequester m_requestLoad;
    std::deque<HtmlElement> m_storage;  // grows without moving its elements
    ElementList m_all;
    ElementList m_links;
    HtmlElement* m_body = nullptr;
};

}  // namespace browser
