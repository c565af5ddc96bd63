/*
 * Converts strings between UTF-8 and the forum's charset with iconv. A UTF-8 forum's bytes pass
 * through untouched, and charsetLabel names the charset for pages and headers.
 */
#include "ForumCharset.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace testing_support {

namespace {

std::string convert(const std::string& input, const char* to, const char* from, const std::string& replacement)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
    std::string output;
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        // Output is kept even when iconv stops early, and a full buffer just starts another round
        // with the input position iconv left behind.
        const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(buffer, sizeof buffer - outLeft);
        // An unconvertible or truncated sequence costs one skipped input byte and one replacement,
        // then conversion resumes.
        if (result == static_cast<size_t>(-1) && (errno == EILSEQ || errno == EINVAL)) {
            output += replacement;
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return output;
}

}  // namespace

const char* charsetLabel(ForumCharset charset)
{
    return charset == ForumCharset::Gbk ? "gbk" : "utf-8";
}

std::string fromUtf8(const std::string& utf8, ForumCharset charset)
{
    return charset == ForumCharset::Utf8 ? utf8 : convert(utf8, "GBK", "UTF-8", "?");
}

std::string toUtf8(const std::string& bytes, ForumCharset charset)
{
    // Undecodable GBK bytes become U+FFFD in UTF-8, whereas fromUtf8 writes '?' for characters GBK
    // lacks.
    return charset == ForumCharset::Utf8 ? bytes : convert(bytes, "UTF-8", "GBK", "\xEF\xBF\xBD");
}

}  // namespace testing_support
