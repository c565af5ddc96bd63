#pragma once

#include "browser/contract/Error.h"
#include "browser/contract/WebBrowser.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class FakeDocument;

// An element of a scripted page. Clicks are recorded in the browser's event
// log as "click:<href>" for a link, "click:<TAG>" for anything else, and
// "clickElements:<TAG>" for a collection; the value written to a field is
// kept in value.
class FakeElement final : public browser::Element {
    FakeDocument& m_owner;

public:
    FakeElement(FakeDocument& owner, QString tag, QString name)
        : m_owner(owner)
        , tag(std::move(tag))
        , nameAttribute(std::move(name))
    {
    }

    QString tagName() const override { return tag; }
    QString name() const override { return nameAttribute; }
    QString value() const override { return fieldValue; }
    void setValue(const QString& text) override
    {
        fieldValue = text;
        ++valueWrites;
    }
    QString href() const override
    {
        if (!link)
            throw browser::Error("the element has no href");
        return *link;
    }
    QString innerText() const override { return text; }
    inline void click() override;
    QString controlType() const override { return type; }
    bool isSubmitButton() const override { return submits; }
    const browser::Element* form() const override { return owner; }
    QString formAction() const override { return action; }

    QString tag;                  // as the browser reports it (the contract says upper case)
    QString nameAttribute;
    QString fieldValue;
    int valueWrites = 0;
    std::optional<QString> link;  // href; reading it throws when absent
    QString text;                 // innertext
    QString type = QStringLiteral("text");  // controlType
    bool submits = false;         // isSubmitButton
    const FakeElement* owner = nullptr;  // form
    QString action;               // formAction
    bool clickFails = false;
    std::function<void()> onClick;  // runs after the click is recorded
};

// A list of elements of one document, in document order.
class FakeCollection final : public browser::ElementCollection {
public:
    FakeCollection(FakeDocument& owner, QString tagAsked = {})
        : m_owner(owner)
        , m_tagAsked(std::move(tagAsked))
    {
    }

    int length() const override
    {
        return static_cast<int>(elements.size());
    }
    browser::Element& item(int index) const override
    {
        if (index < 0 || index >= static_cast<int>(elements.size()))
            throw browser::Error("no element at index " + std::to_string(index));
        return *elements[static_cast<std::size_t>(index)];
    }
    inline void click() override;

    std::vector<FakeElement*> elements;

private:
    FakeDocument& m_owner;
    QString m_tagAsked;
};

// A scripted page: its elements in order, its links and its body text.
class FakeDocument final : public browser::Document {
public:
    explicit FakeDocument(QStringList& log)
        : events(log)
        , bodyElement(*this, QStringLiteral("BODY"), QString())
    {
    }
    FakeDocument(const FakeDocument&) = delete;
    FakeDocument& operator=(const FakeDocument&) = delete;

    browser::ElementCollection& all() override { return m_all; }
    browser::ElementCollection& links() override { return m_links; }
    std::unique_ptr<browser::ElementCollection> getElementsByTagName(const QString& tagName) override
    {
        auto found = std::make_unique<FakeCollection>(*this, tagName);
        for (FakeElement* element : m_all.elements) {
            if (element->tag.compare(tagName, Qt::CaseInsensitive) == 0)
                found->elements.push_back(element);
        }
        return found;
    }
    browser::Element& body() override
    {
        if (!hasBody)
            throw browser::Error("the document has no body");
        return bodyElement;
    }

    // Appends an element to All.
    FakeElement& addElement(const QString& tag, const QString& name = {})
    {
        m_owned.push_back(std::make_unique<FakeElement>(*this, tag, name));
        m_all.elements.push_back(m_owned.back().get());
        return *m_owned.back();
    }
    // Appends a login form: a FORM, its unnamed password INPUT (the mark of a
    // login form, which no login writes into) and its submit BUTTON, which
    // is returned: the control a login presses.
    FakeElement& addLoginButton()
    {
        const FakeElement& form = addElement(QStringLiteral("FORM"));
        FakeElement& password = addElement(QStringLiteral("INPUT"));
        password.type = QStringLiteral("password");
        password.owner = &form;
        FakeElement& button = addElement(QStringLiteral("BUTTON"));
        button.submits = true;
        button.owner = &form;
        return button;
    }
    // Appends an A element with this href to All and links.
    FakeElement& addLink(const QString& href)
    {
        FakeElement& link = addElement(QStringLiteral("A"));
        link.link = href;
        m_links.elements.push_back(&link);
        return link;
    }
    void setText(const QString& text) { bodyElement.text = text; }
    // What the page shows, as the engine reads it in one pass: the body's
    // text, the links' addresses, a password input. One object per page,
    // brought up to date with the page on every call.
    std::shared_ptr<const browser::PageSigns> signs() const
    {
        browser::PageSigns now;
        if (hasBody)
            now.bodyText = bodyElement.text;
        for (const FakeElement* link : m_links.elements)
            now.links.append(link->link.value_or(QString()));
        for (const FakeElement* element : m_all.elements) {
            if (element->tag.compare(QLatin1String("INPUT"), Qt::CaseInsensitive) == 0
                && element->type == QLatin1String("password"))
                now.hasPasswordInput = true;
        }
        *m_signs = std::move(now);
        return m_signs;
    }
    // Follows a link as the engine does: recorded like a click on it, which never fails.
    void followLink(int index)
    {
        if (index < 0 || index >= static_cast<int>(m_links.elements.size()))
            return;
        FakeElement& link = *m_links.elements[static_cast<std::size_t>(index)];
        events.append(QStringLiteral("click:") + link.link.value_or(link.tag));
        if (link.onClick)
            link.onClick();
    }

    QStringList& events;
    FakeElement bodyElement;
    bool hasBody = true;

private:
    std::vector<std::unique_ptr<FakeElement>> m_owned;
    FakeCollection m_all{*this};
    FakeCollection m_links{*this};
    std::shared_ptr<browser::PageSigns> m_signs = std::make_shared<browser::PageSigns>();
};

void FakeElement::click()
{
    m_owner.events.append(QStringLiteral("click:") + link.value_or(tag));
    if (clickFails)
        throw browser::Error("the element cannot be clicked");
    if (onClick)
        onClick();
}

// Like the engine's, clicking an empty collection reaches nothing; a
// collection holding an element that refuses clicks fails.
void FakeCollection::click()
{
    m_owner.events.append(QStringLiteral("clickElements:") + m_tagAsked);
    for (const FakeElement* element : elements) {
        if (element->clickFails)
            throw browser::Error("the element cannot be clicked");
    }
}

// A browser whose document the test sets. Navigate and Refresh only record;
// a test that wants a page to arrive calls show() and then complete().
class FakeBrowser final : public browser::WebBrowser {
    QStringList m_ownEvents;  // the log when no shared one is given

public:
    FakeBrowser()
        : FakeBrowser(m_ownEvents)
    {
    }
    explicit FakeBrowser(QStringList& sharedEvents)
        : events(sharedEvents)
    {
    }

    void navigate(const QString& url) override
    {
        events.append(QStringLiteral("navigate:") + url);
        if (navigateFails)
            throw browser::Error("the address cannot be loaded");
        if (onNavigate)
            onNavigate(url);
    }
    void refresh() override
    {
        events.append(QStringLiteral("refresh"));
        if (refreshFails)
            throw browser::Error("the page cannot be reloaded");
    }
    // Recorded as a reload: the fake keeps its document either way.
    void reloadToJudge() override { refresh(); }
    void setSilent(bool silent) override { m_silent = silent; }
    bool isSilent() const override { return m_silent; }
    std::shared_ptr<browser::Document> document() override { return m_document; }

    std::shared_ptr<const browser::PageSigns> signs() const override
    {
        return m_document ? m_document->signs() : nullptr;
    }
    void followLink(int index) override
    {
        if (m_document)
            m_document->followLink(index);
    }
    // Recorded as the click itself: the fake keeps its document either way.
    platform::Expected<void, QString> clickToJudge(browser::Element& element) override
    {
        try {
            element.click();
        } catch (const browser::Error& failed) {
            return platform::failure(QString::fromUtf8(failed.what()));
        }
        return {};
    }

    // Makes a new, empty page the current document and returns it.
    FakeDocument& show()
    {
        m_document = std::make_shared<FakeDocument>(events);
        return *m_document;
    }
    // Drops the current page: document() and signs() are null until show().
    void unload() { m_document.reset(); }
    // Reports the current document as loaded.
    void complete(const QString& url = {}) { Q_EMIT documentComplete(url); }

    QStringList& events;
    bool navigateFails = false;
    bool refreshFails = false;
    std::function<void(const QString& url)> onNavigate;

private:
    std::shared_ptr<FakeDocument> m_document;
    bool m_silent = false;
};

}  // namespace testing_support
