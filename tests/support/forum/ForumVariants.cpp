/*
 * A single table pairs each variant's name with a pointer to its bool member of ForumVariants.
 * Listing the names, switching one on by name and listing those switched on all walk that table,
 * so all three share one order.
 */
#include "ForumVariants.h"

#include <utility>

namespace testing_support {

namespace {

const std::vector<std::pair<std::string, bool ForumVariants::*>>& switches()
{
    // Built once on first use; variantNames and enabledVariantNames report names in this order.
    static const std::vector<std::pair<std::string, bool ForumVariants::*>> all = {
        {"login-link-parameters", &ForumVariants::loginLinkWithParameters},
        {"logout-confirmation", &ForumVariants::logoutConfirmation},
        {"login-box", &ForumVariants::loginBoxForMembers},
        {"name-case", &ForumVariants::nameInOtherCase},
        {"guest-without-signs", &ForumVariants::guestPagesWithoutSigns},
    };
    return all;
}

}  // namespace

const std::vector<std::string>& variantNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, member] : switches())
            list.push_back(name);
        return list;
    }();
    return names;
}

bool enableVariant(ForumVariants& variants, const std::string& name)
{
    for (const auto& [known, member] : switches()) {
        if (known == name) {
            // The pointer to member picks which flag of the given struct to set; a name that
            // matches no entry leaves every flag as it was.
            variants.*member = true;
            return true;
        }
    }
    return false;
}

std::vector<std::string> enabledVariantNames(const ForumVariants& variants)
{
    std::vector<std::string> names;
    for (const auto& [name, member] : switches()) {
        if (variants.*member)
            names.push_back(name);
    }
    return names;
}

}  // namespace testing_support
