// Addresses compared as a person reads them: the profile's login-page and
// logout-link against the links a forum's pages carry.
#include "session/ProfileAddress.h"

#include <gtest/gtest.h>

namespace {

// One row: a link as found on a page, the profile address it is compared with, and whether the two
// count as the same place.
struct AddressCase {
    const char* name;
    const char* link;
    const char* profile;
    bool matches;
};

// Prints a failing row by its name.
void PrintTo(const AddressCase& given, std::ostream* out)
{
    *out << given.name;
}

// The rows show the rules: scheme, host and port must agree, with the host compared without case
// and a written default port (80 for http, 443 for https) equal to none; the path must be equal,
// case included; each profile parameter must be present with its whole value, in any order and
// beside others, a bare key matching an empty value; percent-encoded and plain characters compare
// equal; a fragment makes no match.
const AddressCase AddressCases[] = {
    // What the defaults and the example profiles matched as prefixes still matches.
    {"TheSeedLogoutLinkWithItsFormhash", "http://127.0.0.1:8780/logging.php?action=logout&formhash=ab12",
     "http://127.0.0.1:8780/logging.php?action=logout", true},
    {"TheNewerLogoutLink", "https://bbs.example.org/member.php?mod=logging&action=logout&formhash=ab12",
     "https://bbs.example.org/member.php?mod=logging&action=logout", true},
    {"TheSeedLoginLink", "http://127.0.0.1:8780/logging.php?action=login",
     "http://127.0.0.1:8780/logging.php?action=login", true},
    {"AForumUnderAPath", "https://example.org/bbs/logging.php?action=logout&formhash=1",
     "https://example.org/bbs/logging.php?action=logout", true},
    // What prefixes missed.
    {"ParametersInAnotherOrderWithOthersBeside", "http://forum.test/index.php?id=start&do=logout&sectok=9f",
     "http://forum.test/index.php?do=logout", true},
    {"AnotherOrderOfTheProfilesOwnParameters", "http://forum.test/member.php?action=logout&mod=logging",
     "http://forum.test/member.php?mod=logging&action=logout", true},
    {"HostInCapitalsAndTheDefaultPortWritten", "http://FORUM.test:80/logging.php?action=logout",
     "http://forum.test/logging.php?action=logout", true},
    {"TheHttpsDefaultPortWritten", "https://forum.test:443/a.php?x=1", "https://forum.test/a.php?x=1", true},
    {"PercentEncodingOfTheSameCharacters", "http://forum.test/%E9%80%80%E5%87%BA.php?a=%62",
     "http://forum.test/退出.php?a=b", true},
    // "#top" on the logout's own answer resolves to this.
    {"ALinkToAPlaceInAPageIsNoAction", "http://forum.test/logging.php?action=logout&formhash=1#top",
     "http://forum.test/logging.php?action=logout", false},
    {"NoQueryWantedAnyGiven", "http://forum.test/logout?next=/", "http://forum.test/logout", true},
    {"AParameterWithoutAValue", "http://forum.test/index.php?logout=&x=1", "http://forum.test/index.php?logout",
     true},
    // What a person would call another place.
    {"AParameterMissing", "http://forum.test/index.php?id=start", "http://forum.test/index.php?do=logout", false},
    {"AnotherValue", "http://forum.test/logging.php?action=login", "http://forum.test/logging.php?action=logout",
     false},
    {"AValueThatOnlyStartsTheSame", "http://forum.test/logging.php?action=logoutnow",
     "http://forum.test/logging.php?action=logout", false},
    {"AnotherPath", "http://forum.test/bbs/logging.php?action=logout", "http://forum.test/logging.php?action=logout",
     false},
    {"ALongerPath", "http://forum.test/logging.php/x?action=logout", "http://forum.test/logging.php?action=logout",
     false},
    {"PathInOtherLetterCase", "http://forum.test/Logging.php?action=logout",
     "http://forum.test/logging.php?action=logout", false},
    {"AnotherScheme", "https://forum.test/logging.php?action=logout", "http://forum.test/logging.php?action=logout",
     false},
    {"AnotherHost", "http://evil.test/logging.php?action=logout", "http://forum.test/logging.php?action=logout",
     false},
    {"AnotherPort", "http://forum.test:8080/logging.php?action=logout", "http://forum.test/logging.php?action=logout",
     false},
    {"ARelativeLink", "logging.php?action=logout", "http://forum.test/logging.php?action=logout", false},
    {"NoLinkAtAll", "", "http://forum.test/logging.php?action=logout", false},
    {"AScriptLink", "javascript:logout()", "http://forum.test/logging.php?action=logout", false},
};

class ProfileAddressTest : public ::testing::TestWithParam<AddressCase> {};

}  // namespace

TEST_P(ProfileAddressTest, MatchesAsAPersonReadsTheAddress)
{
    const AddressCase& given = GetParam();
    // Both strings are read as UTF-8, which the non-ASCII path of the percent-encoding row needs.
    EXPECT_EQ(session::matchesProfileAddress(QUrl(QString::fromUtf8(given.link)), QUrl(QString::fromUtf8(given.profile))),
              given.matches);
}

// Rows are named after their name field, so each shows as
// Links/ProfileAddressTest.MatchesAsAPersonReadsTheAddress/<name>.
INSTANTIATE_TEST_SUITE_P(Links, ProfileAddressTest, ::testing::ValuesIn(AddressCases),
                         [](const auto& info) { return std::string(info.param.name); });
