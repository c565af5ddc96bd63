/*
 * Turns a UTF-8 page into the document's element tree. buildDomTree checks the parse budget, lets
 * gumbo parse into an arena and hands gumbo's root to a TreeBuilder. The builder walks gumbo's
 * nodes depth first with its own stack, creating elements in tree order and appending text to
 * their parents. As it goes it notes each written form's source span and each form-associated
 * control's source offset. Form owners are assigned only after the whole tree exists, so ancestor
 * chains are complete and ids later in the page can be looked up.
 */
#include "browser/DomFactory.h"

#include "browser/HtmlDocument.h"
#include "browser/ParseBudget.h"
#include "browser/ParseArena.h"

#include <gumbo.h>

#include <QHash>

#include <algorithm>
#include <vector>

namespace browser {

namespace {

// The names of the tags gumbo knows, made once and then shared by every
// element of every page.
const QString& knownTagName(GumboTag tag)
{
    // Built on the first call, indexed by tag value; the loop takes GUMBO_TAG_UNKNOWN as the count
    // of known tags. Function-local static initialisation is thread-safe, so concurrent first
    // parses still build it once.
    static const std::vector<QString> names = [] {
        std::vector<QString> all;
        all.reserve(GUMBO_TAG_UNKNOWN);
        for (int tag = 0; tag < GUMBO_TAG_UNKNOWN; ++tag)
            all.push_back(QString::fromUtf8(gumbo_normalized_tagname(static_cast<GumboTag>(tag))));
        return all;
    }();
    return names[static_cast<size_t>(tag)];
}

QString localNameOf(const GumboElement& element)
{
    // A known tag takes the shared name. An unknown one takes the tag name gumbo narrows out of
    // the original source text, lowercased like the known names.
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return knownTagName(element.tag);
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QString::fromUtf8(name.data, static_cast<qsizetype>(name.length)).toLower();
}

bool isFormAssociated(const HtmlElement& element)
{
    static const char* const names[] = {"button", "fieldset", "input", "object", "output", "select", "textarea", "img"};
    return std::any_of(std::begin(names), std::end(names),
                       [&element](const char* name) { return element.is(QLatin1String(name)); });
}

// Where a <form> was open in the source: from its start tag to its first
// "</form" end tag, or to the end of the page. The parser associates the
// controls in between with it even when it left the form element empty (a
// form written directly inside a <table>).
struct FormSpan {
    unsigned start;
    unsigned end;
    HtmlElement* form;
};

// Tries each "</" from start and compares the next six bytes case-insensitively with "</form". For
// "<form>a</Form>" and start 0, the first "</" is at 7 and matches, so the result is 7. With no
// match the span runs to the source's size.
unsigned formEnd(const QByteArray& source, unsigned start)
{
    static const QByteArrayView endTag("</form");
    for (qsizetype pos = source.indexOf("</", start); pos >= 0; pos = source.indexOf("</", pos + 2)) {
        // The size check keeps the slice inside the source when "</" sits at its very end.
        if (source.size() - pos >= endTag.size() && QByteArrayView(source).sliced(pos, endTag.size()).compare(endTag, Qt::CaseInsensitive) == 0)
            return static_cast<unsigned>(pos);
    }
    return static_cast<unsigned>(source.size());
}

HtmlElement* nearestAncestorForm(const HtmlElement& element)
{
    // Starts at the parent, so a form never becomes its own owner this way.
    for (HtmlElement* ancestor = element.parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->is(QLatin1String("form")))
            return ancestor;
    }
    return nullptr;
}

// Holds one page's state for one build: form spans and control offsets gathered while creating
// elements, and the attribute-name cache. It keeps a reference to the source, which must outlive
// it.
class TreeBuilder {
public:
    TreeBuilder(HtmlDocument& document, const QByteArray& source)
        : m_document(document)
        , m_source(source)
    {
    }

    void build(const GumboNode* root)
    {
        // Depth first without recursion; elements are created in tree order.
        std::vector<std::pair<const GumboNode*, HtmlElement*>> pending;
        pushChildren(pending, root->v.document.children, nullptr);
        while (!pending.empty()) {
            // The pair is copied out before pop_back destroys it.
            const auto [node, parent] = pending.back();
            pending.pop_back();
            switch (node->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                HtmlElement& element = createElement(node->v.element);
                // Document-level nodes carry a null parent: an element there is created but
                // appended to nothing.
                if (parent)
                    parent->appendChild(&element);
                pushChildren(pending, node->v.element.children, &element);
                break;
            }
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                // Text directly under the document is dropped.
                if (parent)
                    parent->appendText(QString::fromUtf8(node->v.text.text));
                break;
            // Comments and other node kinds add nothing to the tree.
            default:
                break;
            }
        }
        // Runs only once every element exists, since owners depend on ids anywhere in the page and
        // on complete ancestor chains.
        assignFormOwners();
    }

private:
    static void pushChildren(std::vector<std::pair<const GumboNode*, HtmlElement*>>& pending,
                             const GumboVector& children, HtmlElement* parent)
    {
        // Counts down so the last child is pushed first and the first child is popped first; an
        // empty vector pushes nothing.
        for (unsigned i = children.length; i-- > 0;)
            pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), parent);
    }

    // Attribute names repeat all over a page (href, class, id, ...): each is
    // made once per page and shared by the elements that carry it.
    QString attributeName(const char* name)
    {
        // The view points into gumbo's own string, so a lookup copies nothing.
        const QByteArrayView key(name);
        auto known = m_attributeNames.constFind(key);
        if (known == m_attributeNames.cend())
            known = m_attributeNames.insert(key, QString::fromUtf8(key));
        return *known;
    }

    Attributes attributesOf(const GumboElement& element)
    {
        Attributes attributes;
        attributes.reserve(element.attributes.length);
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            attributes.emplace_back(attributeName(attribute->name), QString::fromUtf8(attribute->value));
        }
        return attributes;
    }

    HtmlElement& createElement(const GumboElement& source)
    {
        HtmlElement& element = m_document.createElement(localNameOf(source), attributesOf(source));
        element.reserveChildren(source.children.length);
        // original_tag is empty for an element the parser implied, so only a form written in the
        // source gets a span.
        if (element.is(QLatin1String("form")) && source.original_tag.length > 0)
            m_formSpans.push_back({static_cast<unsigned>(source.start_pos.offset),
                                   formEnd(m_source, static_cast<unsigned>(source.start_pos.offset)), &element});
        if (isFormAssociated(element))
            m_controlOffsets.emplace_back(&element, static_cast<unsigned>(source.start_pos.offset));
        return element;
    }

    void assignFormOwners()
    {
        // For each id the first element carrying it wins. If that element is not a form, null is
        // stored, so a form attribute naming that id gives no owner rather than a later form with
        // the same id.
        QHash<QString, HtmlElement*> formsById;
        for (HtmlElement* element : m_document.elements()) {
            const QString id = element->attribute(QLatin1String("id"));
            if (!id.isEmpty() && !formsById.contains(id))
                formsById.insert(id, element->is(QLatin1String("form")) ? element : nullptr);
        }
        // Sorted by start for the binary search in formOpenAt, because creation order need not
        // follow source offsets.
        std::sort(m_formSpans.begin(), m_formSpans.end(),
                  [](const FormSpan& a, const FormSpan& b) { return a.start < b.start; });
        // Order of precedence: a form attribute (even one naming no form, which leaves no owner),
        // then the nearest ancestor form, then a form whose source span holds the control.
        for (const auto& [control, offset] : m_controlOffsets) {
            if (control->hasAttribute(QLatin1String("form"))) {
                control->setFormOwner(formsById.value(control->attribute(QLatin1String("form"))));
            } else if (HtmlElement* ancestor = nearestAncestorForm(*control)) {
                control->setFormOwner(ancestor);
            } else {
                control->setFormOwner(formOpenAt(offset));
            }
        }
    }

    HtmlElement* formOpenAt(unsigned offset) const
    {
        // Finds the first span starting after offset; the one before it is the latest form opened
        // at or before the control. With spans [10,50) and [80,120): offset 30 gives the first
        // form, offset 60 gives null (60 is not below 50), and offset 5 gives null.
        auto after = std::upper_bound(m_formSpans.begin(), m_formSpans.end(), offset,
                                      [](unsigned value, const FormSpan& span) { return value < span.start; });
        if (after == m_formSpans.begin())
            return nullptr;
        const FormSpan& span = *std::prev(after);
        return offset < span.end ? span.form : nullptr;
    }

    HtmlDocument& m_document;
    const QByteArray& m_source;
    std::vector<FormSpan> m_formSpans;
    std::vector<std::pair<HtmlElement*, unsigned>> m_controlOffsets;
    // Keys point into gumbo's tree, which outlives the builder.
    QHash<QByteArrayView, QString> m_attributeNames;
};

}  // namespace

QString buildDomTree(HtmlDocument& document, const QByteArray& utf8Html)
{
    // A non-empty reason means the page is not parsed. An empty page goes through the parser
    // instead, so the document still gets a tree and finishTree.
    const QString overBudget = overParseBudget(utf8Html);
    // Static, so the reference bound below stays valid through the parse.
    static const QByteArray emptyPage;
    const QByteArray& source = overBudget.isEmpty() ? utf8Html : emptyPage;
    GumboOptions options = kGumboDefaultOptions;
    // Parse errors are not used; recording them costs time and memory
    // proportional to the depth for every unclosed element.
    options.max_errors = 0;
    // Gumbo's tree lives in the arena and goes with it once converted.
    ParseArena arena;
    // Installed into the options before parsing, so gumbo allocates the tree it builds in the
    // arena.
    arena.install(options);
    const GumboOutput* output = gumbo_parse_with_options(&options, source.constData(), static_cast<size_t>(source.size()));
    // The temporary builder holds a reference to source, which lives to the end of this function.
    TreeBuilder(document, source).build(output->document);
    document.finishTree();
    return overBudget;
}

}  // namespace browser
