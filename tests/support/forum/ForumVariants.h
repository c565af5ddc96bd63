#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Ways a site differs from the classic forum that the program must still
// read right, each a switch of the test forum and the demo server.
struct ForumVariants {
    // The guest's login link carries other parameters around the login
    // page's own (logging.php?referer=index.php&action=login&from=header).
    bool loginLinkWithParameters = false;
    // The logout link leads to a page that asks 确定要退出吗？ with a form
    // posting back to the logout page; only submitting it logs out.
    bool logoutConfirmation = false;
    // Member pages also show a small login box (a password input, 找回密码)
    // and a login link in the header.
    bool loginBoxForMembers = false;
    // Pages show the account name with its first letter capitalised.
    bool nameInOtherCase = false;
    // Guests see no login link and no password input outside the login
    // page: the header only says 您尚未登录, so a page after a forgotten
    // login shows neither sign.
    bool guestPagesWithoutSigns = false;

    bool operator==(const ForumVariants&) const = default;
};

// "login-link-parameters", "logout-confirmation", "login-box", "name-case",
// "guest-without-signs".
const std::vector<std::string>& variantNames();
// Switches one variant on by its name; false for another word.
bool enableVariant(ForumVariants& variants, const std::string& name);
// The names of the variants switched on, in the order of variantNames.
std::vector<std::string> enabledVariantNames(const ForumVariants& variants);

}  // namespace testing_support
