#pragma once

#include <string>

namespace testing_support {

enum class ForumCharset { Gbk, Utf8 };

// The label the forum declares in its headers and pages ("gbk", "utf-8").
const char* charsetLabel(ForumCharset charset);

// Converts between UTF-8 and the forum's charset with the C library's
// converter (not Qt's), so that the forum checks the browser's bytes against
// an independent implementation. Bytes that do not convert become U+FFFD.
std::string fromUtf8(const std::string& utf8, ForumCharset charset);
std::string toUtf8(const std::string& bytes, ForumCharset charset);

}  // namespace testing_support
