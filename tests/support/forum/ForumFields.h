#pragma once

#include "ForumCharset.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using FieldList = std::vector<std::pair<std::string, std::string>>;

// The pairs of an application/x-www-form-urlencoded text (a query or a
// body): '+' is a space, %XX a byte; names and values are then decoded from
// the forum's charset to UTF-8.
FieldList parseUrlEncoded(const std::string& text, ForumCharset charset);

// The first value of the named field, "" when there is none.
std::string fieldValue(const FieldList& fields, const std::string& name);
bool hasField(const FieldList& fields, const std::string& name);

}  // namespace testing_support
