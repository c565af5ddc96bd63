#include "browser/HtmlParser.h"

#include "browser/HtmlDocument.h"
#include "browser/PageReader.h"
#include "browser/TreeBuilder.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlmemory.h>

#include <QHash>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace browser {

namespace {

// Pages are fed to the parser in pieces of this size: it parses each piece
// as far as it can and keeps the rest for the next one.
constexpr qsizetype ChunkBytes = 64 * 1024;

class ParseRun;
// The parse running on this thread, for the allocation hook below.
thread_local ParseRun* t_run = nullptr;

void* reallocateForParser(void* memory, size_t size);

// libxml2 takes its allocator once per process, before any other use.
void installAllocator()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        xmlMemSetup(::free, ::malloc, reallocateForParser, [](const char* text) { return ::strdup(text); });
        xmlInitParser();
    });
}

void ignoreGenericError(void*, const char*, ...)
{
}

// Whether the parser has just read name's end tag ("</form>", any case,
// blanks before '>'). The parser reports an element it closes for another
// tag exactly like one closed by its own end tag; only the bytes just read
// tell them apart.
bool justReadEndTag(const xmlParserCtxt& context, QByteArrayView name)
{
    if (context.instate != XML_PARSER_END_TAG || !context.input)
        return false;
    const auto* base = reinterpret_cast<const char*>(context.input->base);
    const auto* at = reinterpret_cast<const char*>(context.input->cur);
    if (at == base || at[-1] != '>')
        return false;
    --at;
    while (at > base && IS_BLANK_CH(at[-1]))
        --at;
    if (at - base < name.size() + 2)
        return false;
    at -= name.size();
    return at[-2] == '<' && at[-1] == '/' && QByteArrayView(at, name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

// Where a parse's events go: the tree builder, or the page reader.
class ParseSink {
public:
    virtual ~ParseSink() = default;
    virtual ParseStop startElement(const xmlChar* name, const xmlChar** attributes) = 0;
    virtual void endElement() = 0;
    virtual ParseStop text(const xmlChar* text, int length) = 0;
    // The page's own </form> end tag (TreeBuilder::formEndTag).
    virtual void formEndTag() {}
    virtual void finish() = 0;
};

class TreeSink final : public ParseSink {
public:
    TreeSink(HtmlDocument& document, const ParseLimits& limits)
        : m_builder(document, limits)
    {
    }

    ParseStop startElement(const xmlChar* name, const xmlChar** attributes) override
    {
        Attributes converted;
        for (const xmlChar** at = attributes; at && at[0]; at += 2) {
            const char* value = reinterpret_cast<const char*>(at[1]);
            converted.emplace_back(this->name(at[0]), value ? QString::fromUtf8(value) : QString());
        }
        return m_builder.startElement(this->name(name), std::move(converted));
    }
    void endElement() override { m_builder.endElement(); }
    ParseStop text(const xmlChar* text, int length) override
    {
        return m_builder.text(QString::fromUtf8(reinterpret_cast<const char*>(text), length));
    }
    void formEndTag() override { m_builder.formEndTag(); }
    void finish() override { m_builder.finish(); }

private:
    // The parser's names come from its dictionary: one pointer per distinct
    // name, so each is converted once per page and shared by every element.
    const QString& name(const xmlChar* name)
    {
        auto known = m_names.constFind(name);
        if (known == m_names.cend())
            known = m_names.insert(name, QString::fromUtf8(reinterpret_cast<const char*>(name)));
        return *known;
    }

    TreeBuilder m_builder;
    QHash<const xmlChar*, QString> m_names;
};

class ReaderSink final : public ParseSink {
public:
    explicit ReaderSink(PageReader& reader)
        : m_reader(reader)
    {
    }

    ParseStop startElement(const xmlChar* name, const xmlChar** attributes) override
    {
        return m_reader.startElement(reinterpret_cast<const char*>(name),
                                     reinterpret_cast<const char* const*>(attributes));
    }
    void endElement() override { m_reader.endElement(); }
    ParseStop text(const xmlChar* text, int length) override
    {
        return m_reader.text(reinterpret_cast<const char*>(text), length);
    }
    void finish() override {}

private:
    PageReader& m_reader;
};

// One parse: libxml2's push parser with our callbacks, the counts the
// sink does not see (attributes of the tag being read, parse errors), and
// the limit that stopped it.
class ParseRun {
public:
    ParseRun(ParseSink& sink, const ParseLimits& limits)
        : m_limits(limits)
        , m_sink(sink)
    {
        installAllocator();
        xmlSetGenericErrorFunc(nullptr, ignoreGenericError);
        htmlSAXHandler handler{};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElement = &ParseRun::onStartElement;
        handler.endElement = &ParseRun::onEndElement;
        handler.characters = &ParseRun::onText;
        handler.cdataBlock = &ParseRun::onText;  // the content of script and style
        handler.serror = &ParseRun::onError;
        m_context = htmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
        // The page is decoded already: a <meta charset> must not re-decode it.
        // Recovering, a script runs to its own end tag, not to the first
        // end tag in it (document.write("</div>")).
        if (m_context)
            htmlCtxtUseOptions(m_context, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
                                              | HTML_PARSE_IGNORE_ENC | HTML_PARSE_RECOVER);
        t_run = this;
    }

    ~ParseRun()
    {
        t_run = nullptr;
        htmlFreeParserCtxt(m_context);
    }

    ParseRun(const ParseRun&) = delete;
    ParseRun& operator=(const ParseRun&) = delete;

    ParseStop run(QByteArrayView html)
    {
        if (!m_context)
            m_stop = ParseStop::NoMemory;
        for (qsizetype at = 0; at < html.size() && m_stop == ParseStop::None; at += ChunkBytes) {
            const QByteArrayView chunk = html.sliced(at, std::min(ChunkBytes, html.size() - at));
            htmlParseChunk(m_context, chunk.data(), static_cast<int>(chunk.size()), 0);
        }
        if (m_stop == ParseStop::None)
            htmlParseChunk(m_context, nullptr, 0, 1);
        // libxml2 gives up on a failed allocation of its own by ending the page there.
        if (m_stop == ParseStop::None && m_context->errNo == XML_ERR_NO_MEMORY)
            m_stop = ParseStop::NoMemory;
        m_sink.finish();
        return m_stop;
    }

    // libxml2 keeps the attributes of the tag it is reading in one array,
    // and compares each new one with all before it. Refusing to let that
    // array grow past the limit stops the parser (as if memory had run
    // out) before a tag with too many attributes costs it anything more.
    bool refusesGrowth(void* memory, size_t size)
    {
        // Room for the name and value of each attribute and a closing pair.
        const size_t limit = (2 * static_cast<size_t>(m_limits.maxAttributesPerTag) + 2) * sizeof(xmlChar*);
        if (!memory || memory != static_cast<void*>(m_context->atts) || size <= limit)
            return false;
        stop(ParseStop::TooManyAttributesInOneTag);
        return true;
    }

private:
    static ParseRun& of(void* run) { return *static_cast<ParseRun*>(run); }

    void stop(ParseStop why)
    {
        if (m_stop != ParseStop::None)
            return;
        m_stop = why;
        xmlStopParser(m_context);
    }

    bool stopped() const { return m_stop != ParseStop::None; }

    // Runs a callback's work; an allocation that fails in it stops the parse
    // instead of unwinding through the C parser.
    template <typename Work>
    static void guarded(void* run, Work work)
    {
        ParseRun& self = of(run);
        if (self.stopped())
            return;
        try {
            if (const ParseStop why = work(self); why != ParseStop::None)
                self.stop(why);
        } catch (const std::bad_alloc&) {
            self.stop(ParseStop::NoMemory);
        }
    }

    static void onStartElement(void* run, const xmlChar* name, const xmlChar** attributes)
    {
        guarded(run, [name, attributes](ParseRun& self) { return self.m_sink.startElement(name, attributes); });
    }

    static void onEndElement(void* run, const xmlChar* name)
    {
        guarded(run, [name](ParseRun& self) {
            if (xmlStrEqual(name, BAD_CAST "form") && justReadEndTag(*self.m_context, "form"))
                self.m_sink.formEndTag();
            self.m_sink.endElement();
            return ParseStop::None;
        });
    }

    static void onText(void* run, const xmlChar* text, int length)
    {
        guarded(run, [text, length](ParseRun& self) { return self.m_sink.text(text, length); });
    }

    static void onError(void* run, xmlErrorPtr error)
    {
        guarded(run, [error](ParseRun& self) {
            // An end tag the parser could not match to an open element: a
            // </form> still ends the form its start tag opened.
            if (error->code == XML_ERR_TAG_NAME_MISMATCH && error->str1
                && xmlStrcasecmp(reinterpret_cast<const xmlChar*>(error->str1), BAD_CAST "form") == 0)
                self.m_sink.formEndTag();
            self.m_errorCost += (self.m_context ? self.m_context->nameNr : 0) + ParseLimits::ErrorBaseCost;
            return self.m_errorCost > self.m_limits.maxErrorCost ? ParseStop::TooManyParseErrors : ParseStop::None;
        });
    }

    const ParseLimits& m_limits;
    ParseSink& m_sink;
    htmlParserCtxtPtr m_context = nullptr;
    ParseStop m_stop = ParseStop::None;
    qint64 m_errorCost = 0;
};

void* reallocateForParser(void* memory, size_t size)
{
    if (t_run && t_run->refusesGrowth(memory, size))
        return nullptr;
    return ::realloc(memory, size);
}

}  // namespace

ParseStop parseHtml(HtmlDocument& document, QByteArrayView utf8Html, const ParseLimits& limits)
{
    TreeSink sink(document, limits);
    ParseRun run(sink, limits);
    return run.run(utf8Html);
}

ParseStop readHtml(PageReader& reader, QByteArrayView utf8Html, const ParseLimits& limits)
{
    ReaderSink sink(reader);
    ParseRun run(sink, limits);
    return run.run(utf8Html);
}

}  // namespace browser
