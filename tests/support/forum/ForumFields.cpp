/*
 * Parses URL-encoded queries and bodies into ordered name/value pairs: the text is split on '&',
 * each part is percent-decoded, and the result is converted from the forum's charset. Lookups take
 * the first match.
 */
#include "ForumFields.h"

#include <algorithm>

namespace testing_support {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns '+' into a space and %XX into one byte, so "a%2Bb+c" becomes "a+b c". A '%' without two
// hex digits after it stays literal.
std::string percentDecoded(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            bytes += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()
                   && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

}  // namespace

FieldList parseUrlEncoded(const std::string& text, ForumCharset charset)
{
    FieldList fields;
    size_t start = 0;
    // Using <= lets the text after the last '&' be read. Empty parts, such as a trailing '&' or an
    // empty text, add no field, and a part without '=' gets an empty value.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            const std::string name = pair.substr(0, equals);
            const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
            // Decoding after splitting keeps an encoded %26 inside a value instead of splitting on
            // it. Duplicate names are all kept, in order.
            fields.emplace_back(toUtf8(percentDecoded(name), charset), toUtf8(percentDecoded(value), charset));
        }
        start = end + 1;
    }
    return fields;
}

std::string fieldValue(const FieldList& fields, const std::string& name)
{
    const auto it = std::find_if(fields.begin(), fields.end(), [&name](const auto& f) { return f.first == name; });
    return it == fields.end() ? std::string() : it->second;
}

bool hasField(const FieldList& fields, const std::string& name)
{
    return std::any_of(fields.begin(), fields.end(), [&name](const auto& f) { return f.first == name; });
}

}  // namespace testing_support
