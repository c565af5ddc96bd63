/*
 * Finds the charset label a page's <meta> tag declares within its first 1024 bytes, before the
 * page is decoded. prescanMetaCharset steps over comments, other tags and declarations, and hands
 * each <meta tag to metaCharset. metaCharset reads the tag's attributes with TagReader and keeps a
 * label from a charset attribute directly, or from a content attribute only together with
 * http-equiv="content-type". The first non-empty label is returned. The result is empty if no tag
 * declares one, or if a comment or declaration runs past the window.
 */
#include "browser/MetaCharsetPrescan.h"

#include "browser/Charset.h"
#include "browser/HtmlWhitespace.h"

#include <optional>

namespace browser {

namespace {

// A declaration that starts beyond this many bytes is not found.
constexpr qsizetype PrescanLength = 1024;

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char toLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

struct Attribute {
    QByteArray name;
    QByteArray value;
};

// Reads the attributes of a tag from a position just after its name.
class TagReader {
public:
    TagReader(QByteArrayView bytes, qsizetype position)
        : m_bytes(bytes)
        , m_pos(position)
    {
    }

    qsizetype position() const { return m_pos; }

    // The next attribute, or nothing at the end of the tag (the position
    // is then on the '>' or at the end of the bytes).
    std::optional<Attribute> next()
    {
        // Slashes between attributes are skipped like spaces, so "<meta/charset=x>" still reads
        // charset.
        while (m_pos < m_bytes.size() && (isHtmlSpace(at()) || at() == '/'))
            ++m_pos;
        if (m_pos >= m_bytes.size() || at() == '>')
            return std::nullopt;
        Attribute attribute;
        // The name runs to '=', a space, '/' or '>'; a leading '=' belongs to it.
        do {
            attribute.name += toLower(at());
            ++m_pos;
        } while (m_pos < m_bytes.size() && at() != '=' && !isHtmlSpace(at()) && at() != '/' && at() != '>');
        skipSpaces();
        // An attribute with no '=' comes back with an empty value.
        if (m_pos >= m_bytes.size() || at() != '=')
            return attribute;
        ++m_pos;
        skipSpaces();
        if (m_pos >= m_bytes.size())
            return attribute;
        // A quoted value runs to its matching quote and may hold spaces or '>'. Values are
        // lowercased, so "UTF-8" arrives as "utf-8".
        if (at() == '"' || at() == '\'') {
            const char quote = at();
            ++m_pos;
            while (m_pos < m_bytes.size() && at() != quote)
                attribute.value += toLower(m_bytes[m_pos++]);
            ++m_pos;
            return attribute;
        }
        while (m_pos < m_bytes.size() && !isHtmlSpace(at()) && at() != '>')
            attribute.value += toLower(m_bytes[m_pos++]);
        return attribute;
    }

private:
    char at() const { return m_bytes[m_pos]; }
    void skipSpaces()
    {
        while (m_pos < m_bytes.size() && isHtmlSpace(at()))
            ++m_pos;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos;
};

// The charset a <meta> tag declares, reading its attributes from position.
// Returns the label (possibly empty) and moves position past the tag.
QByteArray metaCharset(QByteArrayView bytes, qsizetype& position)
{
    TagReader reader(bytes, position);
    // Only the first attribute of each name counts; a repeated charset is ignored.
    bool seenHttpEquiv = false, seenContent = false, seenCharset = false;
    bool gotPragma = false;
    std::optional<bool> needPragma;
    QByteArray charset;
    while (std::optional<Attribute> attribute = reader.next()) {
        if (attribute->name == "http-equiv" && !seenHttpEquiv) {
            seenHttpEquiv = true;
            gotPragma = attribute->value == "content-type";
        } else if (attribute->name == "content" && !seenContent) {
            seenContent = true;
            const QByteArray declared = charsetFromContentType(attribute->value);
            // A content label never replaces one from an earlier charset attribute, but a later
            // charset attribute replaces a content label.
            if (!declared.isEmpty() && charset.isEmpty()) {
                charset = declared;
                needPragma = true;
            }
        } else if (attribute->name == "charset" && !seenCharset) {
            seenCharset = true;
            charset = attribute->value;
            needPragma = false;
        }
    }
    position = reader.position();
    // For example, <meta content="text/html; charset=gbk"> with no http-equiv yields an empty
    // label.
    if (!needPragma.has_value() || (*needPragma && !gotPragma))
        return {};
    return charset;
}

}  // namespace

QByteArray prescanMetaCharset(QByteArrayView allBytes)
{
    const QByteArrayView bytes = allBytes.first(std::min(allBytes.size(), PrescanLength));
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(pos);
        if (rest.startsWith("<!--")) {
            // The search starts at pos + 2, so "<!-->" is closed by its own "-->".
            const qsizetype end = bytes.indexOf("-->", pos + 2);
            if (end < 0)
                return {};
            pos = end + 3;
            continue;
        }
        // The name matches in any case but must end with a space or '/', so "<metadata" is not
        // taken for a meta tag.
        if (rest.size() > 5 && QByteArray(rest.first(5).toByteArray()).toLower() == "<meta"
            && (isHtmlSpace(rest[5]) || rest[5] == '/')) {
            pos += 5;
            const QByteArray label = metaCharset(bytes, pos);
            // A meta tag without a usable label does not end the scan; it goes on after that tag.
            if (!label.isEmpty())
                return label;
            continue;
        }
        if (rest.size() > 1 && rest[0] == '<'
            && (isAsciiLetter(rest[1]) || (rest[1] == '/' && rest.size() > 2 && isAsciiLetter(rest[2])))) {
            // Some other tag: skip its name and its attributes, which may
            // hold a '>' inside quotes.
            pos += 1;
            while (pos < bytes.size() && !isHtmlSpace(bytes[pos]) && bytes[pos] != '>')
                ++pos;
            TagReader reader(bytes, pos);
            while (reader.next()) {
            }
            // The +1 steps past the tag's '>'.
            pos = reader.position() + 1;
            continue;
        }
        // Declarations, processing instructions and end tags not followed by a letter run to the
        // next '>'.
        if (rest.startsWith("<!") || rest.startsWith("</") || rest.startsWith("<?")) {
            const qsizetype end = bytes.indexOf('>', pos + 2);
            if (end < 0)
                return {};
            pos = end + 1;
            continue;
        }
        ++pos;
    }
    return {};
}

}  // namespace browser
