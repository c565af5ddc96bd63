// A page read for its signs in one pass against the same page built as a
// document (differential). The first byte picks the limits: the defaults,
// or small ones that a fuzzed page reaches. Whatever the page, both ways
// stop at the same limit, and a page read whole shows the same text, the
// same links, the same password input and the same meta refresh as its
// document does.
#include "FuzzInput.h"

#include "browser/PageBuilder.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the run at the first difference, showing both sides.
void same(const QString& tree, const QString& read, const char* what)
{
    if (tree == read)
        return;
    std::fprintf(stderr, "fuzz_page_signs: %s differ\n  tree: %s\n  read: %s\n", what, qPrintable(tree.toHtmlEscaped()),
                 qPrintable(read.toHtmlEscaped()));
    std::abort();
}

QString shown(const std::optional<QString>& text)
{
    return text ? QStringLiteral("\"%1\"").arg(*text) : QStringLiteral("(no body)");
}

QString shown(const std::optional<browser::MetaRefresh>& refresh)
{
    return refresh ? QStringLiteral("%1 ms to \"%2\"").arg(refresh->delay.count()).arg(refresh->url)
                   : QStringLiteral("(none)");
}

browser::ParseLimits limitsFor(uint8_t choice)
{
    browser::ParseLimits limits;
    if (choice % 2 == 0)
        return limits;
    limits.maxDepth = 3 + choice % 13;
    limits.maxElements = 5 + choice % 41;
    limits.maxAttributes = 2 + choice % 23;
    limits.maxTextRuns = 4 + choice % 37;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const browser::ParseLimits limits = limitsFor(data[0]);
    const fuzzing::HeaderAndBody input = fuzzing::splitInput(data + 1, size - 1);
    browser::PageResponse response;
    response.url = QUrl(QStringLiteral("http://forum.test/bbs/index.php?page=1"));
    response.status = 200;
    response.contentType = input.header;
    response.body = input.body;

    const browser::BuiltPage tree = browser::buildPage(response, browser::PageKeep::Document, limits);
    const browser::BuiltPage read = browser::buildPage(response, browser::PageKeep::SignsOnly, limits);
    same(QString::number(int(tree.stop)), QString::number(int(read.stop)), "parse stops");
    same(shown(tree.signs->bodyText), shown(read.signs->bodyText), "body texts");
    same(tree.signs->links.join(QLatin1Char('\n')), read.signs->links.join(QLatin1Char('\n')), "links");
    same(QString::number(tree.signs->hasPasswordInput), QString::number(read.signs->hasPasswordInput),
         "password inputs");
    same(shown(tree.metaRefresh), shown(read.metaRefresh), "meta refreshes");
    same(tree.baseUrl.toString(), read.baseUrl.toString(), "base addresses");
    return 0;
}
