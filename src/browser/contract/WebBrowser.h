#pragma once

#include "browser/contract/PageSigns.h"
#include "platform/Expected.h"

#include <QObject>
#include <QString>

#include <memory>

// The browser contract the session handlers rely on: a browser that loads
// pages in the background and a document model with synchronous access on
// the UI thread. Every operation that cannot be done throws browser::Error.
namespace browser {

class Element {
public:
    virtual ~Element() = default;

    virtual QString tagName() const = 0;  // upper case, e.g. "INPUT"
    virtual QString name() const = 0;     // the name attribute, "" when absent
    virtual QString value() const = 0;    // a form field's current value
    virtual void setValue(const QString& value) = 0;
    virtual QString href() const = 0;     // absolute address of a link; throws on elements without one
    virtual QString innerText() const = 0;
    virtual void click() = 0;             // follows a link, submits a form, or does nothing

    // Form controls. The type of an INPUT or BUTTON in lower case with its
    // default ("text", "password", "submit"); the form a control belongs to,
    // null when none.
    virtual QString controlType() const = 0;
    virtual bool isSubmitButton() const = 0;
    virtual const Element* form() const = 0;
    // A FORM's address to submit to: its action resolved against the page,
    // the page's own address when the action is empty; "" for any other
    // element.
    virtual QString formAction() const = 0;
};

class ElementCollection {
public:
    virtual ~ElementCollection() = default;

    virtual int length() const = 0;
    virtual Element& item(int index) const = 0;  // throws when index is out of range
    // Clicks the first element of the collection; nothing when it is empty.
    virtual void click() = 0;
};

class Document {
public:
    virtual ~Document() = default;

    virtual ElementCollection& all() = 0;    // every element in tree order
    virtual ElementCollection& links() = 0;  // a and area elements with href, in tree order
    virtual std::unique_ptr<ElementCollection> getElementsByTagName(const QString& tagName) = 0;
    virtual Element& body() = 0;             // throws when the document has no body
};

class WebBrowser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts loading the address and returns at once; aborts a load in flight,
    // except a page load of this very address, which is left to arrive.
    virtual void navigate(const QString& url) = 0;
    // Reloads the current page's address with GET (never re-sends a form).
    virtual void refresh() = 0;
    // Reloads it like Refresh, for a page that is only judged: the browser
    // keeps the page's signs and builds no document, so document() is null
    // until a page comes by navigate or a click. A meta refresh such a page
    // asks for is kept the same way.
    virtual void reloadToJudge() = 0;
    // A silent browser shows no dialog of its own. Ours never does; the flag is kept.
    virtual void setSilent(bool silent) = 0;
    virtual bool isSilent() const = 0;
    // The document now loaded; null when none is (before the first page,
    // or while the page now loaded is only judged).
    virtual std::shared_ptr<browser::Document> document() = 0;
    // What the page now loaded shows; null before the first load. Every
    // page has its signs, with or without a document, and a new page new ones.
    virtual std::shared_ptr<const PageSigns> signs() const = 0;
    // Follows the page's link at index in signs()->links, as a click on it
    // would; nothing when there is no such link or it is no http(s) address.
    virtual void followLink(int index) = 0;
    // Clicks an element of the current document as click() does, and keeps
    // only the signs of the page that brings: for a form whose answer is
    // only judged, such as a login's or a logout's confirmation. Fails, with
    // why, when nothing could be sent (the browser refused the form, or the
    // element cannot be clicked).
    virtual platform::Expected<void, QString> clickToJudge(Element& element) = 0;

Q_SIGNALS:
    // Raised once per loaded top-level page, after signs() (and document(),
    // unless the page is only judged) hold it.
    void documentComplete(const QString& url);
};

}  // namespace browser
