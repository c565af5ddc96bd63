// A result holds either the value or the error, never both, and tells which
// even when both are texts of the same type: an empty value is still a
// value, an empty reason still a failure.
#include "platform/Expected.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

using platform::Expected;
using platform::failure;

namespace {

// make is a function so each case builds its result fresh in the test, not at static
// initialisation.
struct ResultCase {
    const char* name;
    Expected<QString, QString> (*make)();
    bool succeeded;
    QString text;  // the value when it succeeded, else the error
};

// gtest finds this by argument lookup and prints the case name in failure messages instead of raw
// bytes.
void PrintTo(const ResultCase& given, std::ostream* out)
{
    *out << given.name;
}

// With value and error both QString, only how the result is built decides which it holds. A plain
// return and {} give values, and only failure() gives an error.
const ResultCase ResultCases[] = {
    {"AValue", []() -> Expected<QString, QString> { return QStringLiteral("/etc/ca.pem"); }, true,
     QStringLiteral("/etc/ca.pem")},
    {"AnEmptyValueIsStillAValue", []() -> Expected<QString, QString> { return QString(); }, true, QString()},
    {"ADefaultIsAValue", []() -> Expected<QString, QString> { return {}; }, true, QString()},
    {"AReason", []() -> Expected<QString, QString> { return failure(QStringLiteral("no such file")); }, false,
     QStringLiteral("no such file")},
    {"AnEmptyReasonIsStillAFailure", []() -> Expected<QString, QString> { return failure(QString()); }, false,
     QString()},
};

class ExpectedTest : public ::testing::TestWithParam<ResultCase> {};

}  // namespace

TEST_P(ExpectedTest, HoldsTheValueOrTheErrorAndSaysWhich)
{
    const Expected<QString, QString> result = GetParam().make();
    EXPECT_EQ(result.has_value(), GetParam().succeeded);
    // The bool conversion must agree with has_value, so `if (result)` and an explicit check read
    // the same.
    EXPECT_EQ(static_cast<bool>(result), GetParam().succeeded);
    if (GetParam().succeeded) {
        EXPECT_EQ(*result, GetParam().text);
        EXPECT_EQ(result->size(), GetParam().text.size());
        EXPECT_EQ(result.value_or(QStringLiteral("fallback")), GetParam().text);
        // Asking a successful result for its error throws std::bad_variant_access; the failure
        // branch checks the same for value().
        EXPECT_THROW((void)result.error(), std::bad_variant_access);
    } else {
        EXPECT_EQ(result.error(), GetParam().text);
        EXPECT_EQ(result.value_or(QStringLiteral("fallback")), QStringLiteral("fallback"));
        EXPECT_THROW((void)result.value(), std::bad_variant_access);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, ExpectedTest, ::testing::ValuesIn(ResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExpectedVoidTest, SucceedsByDefaultAndFailsWithTheDomainsEnum)
{
    enum class Outcome { Stored, Locked };
    // A default-built Expected<void, E> counts as success, so code that returns nothing on success
    // needs no explicit value.
    const Expected<void, Outcome> done;
    const Expected<void, Outcome> refused = failure(Outcome::Locked);
    EXPECT_TRUE(done.has_value());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), Outcome::Locked);
}

TEST(ExpectedMoveOnlyTest, HandsOverAValueThatCannotBeCopied)
{
    Expected<std::unique_ptr<int>, QString> owned = std::make_unique<int>(7);
    // The rvalue overload of value() moves the pointer out, which is the only way to take a
    // move-only value.
    const std::unique_ptr<int> taken = std::move(owned).value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 7);
}
