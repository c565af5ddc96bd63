// Outside text made safe for one log line: nothing in it may start a line of
// its own, reorder what follows or rewrite the terminal, and every character
// a reader would see stays as it is.
#include "platform/PrintableText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    std::u16string given;
    std::u16string shown;
};

// Lets gtest print a failing case by its name rather than as raw UTF-16 text.
void PrintTo(const TextCase& given, std::ostream* out)
{
    *out << given.name;
}

// U+FFFD, the replacement character that printable puts in place of each refused character.
const char16_t Replaced = u'\uFFFD';

// Each refused character becomes exactly one U+FFFD. A valid surrogate pair counts as one
// character and stays. A lone surrogate is replaced on its own: in TwoHighSurrogatesThenALow the
// first high surrogate is replaced and the second pairs with the low one.
const TextCase TextCases[] = {
    {"PlainTextStays", u"login accepted for demo", u"login accepted for demo"},
    {"ChineseStays", u"欢迎回来，测试会员", u"欢迎回来，测试会员"},
    {"ACharacterOutsideTheBasicPlaneIsOneCharacter", u"\U00020000会员", u"\U00020000会员"},
    {"EmojiWithJoinersStay", u"\U0001F468\u200D\U0001F469", u"\U0001F468\u200D\U0001F469"},
    {"ANewlineAndASyslogPriority", u"x\n<3>forged", std::u16string(u"x") + Replaced + u"<3>forged"},
    {"CarriageReturnAndTab", u"a\rb\tc", std::u16string(u"a") + Replaced + u"b" + Replaced + u"c"},
    {"AnEscapeSequence", u"\x1b[2Jgone", std::u16string(1, Replaced) + u"[2Jgone"},
    {"NextLine", u"a\u0085b", std::u16string(u"a") + Replaced + u"b"},
    {"AnotherC1Control", u"a\u009Bb", std::u16string(u"a") + Replaced + u"b"},
    {"LineSeparator", u"a\u2028b", std::u16string(u"a") + Replaced + u"b"},
    {"ParagraphSeparator", u"a\u2029b", std::u16string(u"a") + Replaced + u"b"},
    {"BidiOverrides", u"\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee",
     std::u16string(1, Replaced) + u"a" + Replaced + u"b" + Replaced + u"c" + Replaced + u"d" + Replaced + u"e"},
    {"BidiIsolates", u"\u2066a\u2067b\u2068c\u2069",
     std::u16string(1, Replaced) + u"a" + Replaced + u"b" + Replaced + u"c" + Replaced},
    {"BidiMarks", u"\u200Ea\u200Fb\u061Cc", std::u16string(1, Replaced) + u"a" + Replaced + u"b" + Replaced + u"c"},
    {"AByteOrderMarkInside", u"a\uFEFFb", std::u16string(u"a") + Replaced + u"b"},
    {"ALoneHighSurrogate", std::u16string(u"a") + char16_t(0xD840) + u"b", std::u16string(u"a") + Replaced + u"b"},
    {"ALoneLowSurrogate", std::u16string(u"a") + char16_t(0xDC00), std::u16string(u"a") + Replaced},
    {"ATextEndingInAHighSurrogate", std::u16string(u"会") + char16_t(0xD840), std::u16string(u"会") + Replaced},
    {"TwoHighSurrogatesThenALow",
     std::u16string(1, char16_t(0xD840)) + char16_t(0xD840) + char16_t(0xDC00),
     std::u16string(1, Replaced) + u"\U00020000"},
    {"Nul", std::u16string(u"a") + char16_t(0) + u"b", std::u16string(u"a") + Replaced + u"b"},
};

class PrintableTextTest : public ::testing::TestWithParam<TextCase> {};

}  // namespace

TEST_P(PrintableTextTest, ReplacesWhatCouldFakeALineAndKeepsTheRest)
{
    // The cases are std::u16string so that lone surrogates and NUL can be written; they are copied
    // into QString code unit for code unit.
    const QString given = QString::fromStdU16String(GetParam().given);
    const QString shown = QString::fromStdU16String(GetParam().shown);
    EXPECT_EQ(platform::printable(given), shown);
    // isPrintableText holds exactly when printable would leave the text unchanged, so one table
    // checks both functions.
    EXPECT_EQ(platform::isPrintableText(given), given == shown);
}

// The last argument names each instantiated test after its case, for example
// Texts/PrintableTextTest.ReplacesWhatCouldFakeALineAndKeepsTheRest/Nul.
INSTANTIATE_TEST_SUITE_P(Texts, PrintableTextTest, ::testing::ValuesIn(TextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintableText, CutsAfter200CharactersCountingAPairOfSurrogatesAsOne)
{
    // 250 copies of U+20000, each a surrogate pair: 500 code units but 250 characters.
    const QString wide = QString(250, QChar(0xD840)).replace(QChar(0xD840), QStringLiteral("\U00020000"));
    const QString shown = platform::printable(wide);
    // The cut keeps 200 characters, here 400 code units, then appends three ASCII dots; counting
    // code units instead would keep only 100 characters.
    EXPECT_EQ(shown, wide.left(400) + QStringLiteral("..."));
    // 200 characters is 400 code units here, and at that length nothing is cut and no dots are
    // added.
    EXPECT_EQ(platform::printable(wide.left(400)), wide.left(400)) << "exactly 200 characters are not cut";
}

namespace {

struct ExcerptCase {
    const char* name;
    std::u16string page;
    int maxCharacters;
    std::u16string shown;
};

void PrintTo(const ExcerptCase& given, std::ostream* out)
{
    *out << given.name;
}

// excerpt trims the ends, turns each run of white space or line separators into one space, and
// replaces controls and bidi marks. It cuts after maxCharacters characters with a single "…"
// rather than printable's three dots. A space counts toward the limit but is dropped at the cut,
// as "ab cd" with limit 3 gives "ab…".
const ExcerptCase ExcerptCases[] = {
    {"LinesBecomeOneLine", u"  登录失败\n\n请返回\r\n重试  ", 80, u"登录失败 请返回 重试"},
    {"SeparatorsAreWhiteSpace", u"a\u2028b\u2029c\u0085d", 80, u"a b c d"},
    {"ExactlyTheLimitIsNotCut", u"abc", 3, u"abc"},
    {"CutAfterTheLimit", u"abcd", 3, u"abc…"},
    {"ASpaceCountsBeforeTheCut", u"ab cd", 3, u"ab…"},
    {"CharactersOutsideTheBasicPlaneCountOnce", u"\U00020000\U00020001\U00020002\U00020003", 3,
     u"\U00020000\U00020001\U00020002…"},
    {"ControlsAndBidiAreReplaced", u"a\u202Eb\u001Bc", 80, std::u16string(u"a") + Replaced + u"b" + Replaced + u"c"},
    {"OnlyWhiteSpaceIsEmpty", u" \n\t ", 80, u""},
};

class ExcerptTest : public ::testing::TestWithParam<ExcerptCase> {};

}  // namespace

TEST_P(ExcerptTest, QuotesThePagesStartOnOnePrintableLine)
{
    EXPECT_EQ(platform::excerpt(QString::fromStdU16String(GetParam().page), GetParam().maxCharacters),
              QString::fromStdU16String(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Pages, ExcerptTest, ::testing::ValuesIn(ExcerptCases),
                         [](const auto& info) { return std::string(info.param.name); });
