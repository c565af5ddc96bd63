#pragma once

#include "browser/HtmlDocument.h"
#include "browser/HtmlParser.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

namespace testing_support {

// A document built straight from markup, without a browser or a network;
// the loads its links and forms ask for are collected in loads.
struct ParsedPage {
    explicit ParsedPage(const QString& html, const QString& url = QStringLiteral("http://forum.test/bbs/page.php"),
                        const QByteArray& encoding = QByteArrayLiteral("UTF-8"))
        : loads(std::make_shared<std::vector<browser::PageRequest>>())
        , document(std::make_shared<browser::HtmlDocument>(QUrl(url), encoding))
    {
        document->setLoadRequester([sink = loads](const browser::PageRequest& request) { sink->push_back(request); });
        browser::parseHtml(*document, html.toUtf8());
    }

    // The first element with that id attribute; null when there is none.
    browser::HtmlElement* byId(const QString& id) const
    {
        for (browser::HtmlElement* element : document->elements()) {
            if (element->attribute(QLatin1String("id")) == id)
                return element;
        }
        return nullptr;
    }

    std::shared_ptr<std::vector<browser::PageRequest>> loads;
    std::shared_ptr<browser::HtmlDocument> document;
};

}  // namespace testing_support
