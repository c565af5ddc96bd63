// The parse limits against the tree actually built. The first four bytes
// of the input set small limits, the rest is the page. Whatever the page,
// the document never holds more than the limits allow; a page parsed whole
// is parsed whole again with limits equal to what its tree really holds;
// and a parse stopped for elements or depth really built up to that limit.
#include "browser/HtmlDocument.h"
#include "browser/HtmlElement.h"
#include "browser/HtmlParser.h"

#include <QHash>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the run at a broken property, naming it.
void check(bool condition, const char* property)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_parse_limits: broken: %s\n", property);
    std::abort();
}

struct TreeFigures {
    int elements = 0;
    int attributes = 0;
    int attributesInOneTag = 0;
    int depth = 0;
};

TreeFigures measure(const browser::HtmlDocument& document)
{
    TreeFigures figures;
    QHash<const browser::HtmlElement*, int> depthOf;
    for (const browser::HtmlElement* element : document.elements()) {
        const int depth = element->parent() ? depthOf.value(element->parent()) + 1 : 1;
        depthOf.insert(element, depth);
        const int attributes = static_cast<int>(element->attributeCount());
        ++figures.elements;
        figures.attributes += attributes;
        figures.attributesInOneTag = std::max(figures.attributesInOneTag, attributes);
        figures.depth = std::max(figures.depth, depth);
    }
    return figures;
}

struct Parsed {
    browser::ParseStop stop;
    TreeFigures figures;
};

Parsed parse(const QByteArray& html, const browser::ParseLimits& limits)
{
    browser::HtmlDocument document(QUrl(QStringLiteral("http://forum.test/")), "UTF-8");
    const browser::ParseStop stop = browser::parseHtml(document, html, limits);
    return {stop, measure(document)};
}

// html, head and body, which the builder adds to complete any page.
constexpr int SkeletonElements = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    browser::ParseLimits limits;
    limits.maxElements = 1 + data[0];
    limits.maxDepth = 1 + data[1] % 48;
    limits.maxAttributes = data[2];
    // The parser holds 10 attributes of a tag before its array first grows.
    limits.maxAttributesPerTag = 10 + data[3] % 40;
    limits.maxTextRuns = 1 + data[0] * 4;
    limits.maxErrorCost = 64 + data[1] * 64;
    // Valid UTF-8, as the engine hands the parser.
    const QByteArray html = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4))
                                .replace(QChar(0), QChar::ReplacementCharacter)
                                .toUtf8();

    const Parsed first = parse(html, limits);
    check(first.figures.elements <= limits.maxElements + SkeletonElements, "elements within the limit");
    check(first.figures.depth <= std::max(limits.maxDepth, 2), "depth within the limit");
    check(first.figures.attributes <= limits.maxAttributes, "attributes within the limit");
    check(first.figures.attributesInOneTag <= limits.maxAttributesPerTag, "attributes of a tag within the limit");
    if (first.stop == browser::ParseStop::TooManyElements)
        check(first.figures.elements >= limits.maxElements, "stopped for elements at the limit");
    if (first.stop == browser::ParseStop::TooDeep)
        check(first.figures.depth >= limits.maxDepth, "stopped for depth at the limit");
    if (first.stop != browser::ParseStop::None)
        return 0;

    browser::ParseLimits exact = limits;
    exact.maxElements = first.figures.elements;
    exact.maxDepth = std::max(first.figures.depth, 1);
    exact.maxAttributes = first.figures.attributes;
    const Parsed again = parse(html, exact);
    check(again.stop == browser::ParseStop::None, "parsed whole within limits equal to its tree");
    check(again.figures.elements == first.figures.elements, "the same tree again");
    return 0;
}
