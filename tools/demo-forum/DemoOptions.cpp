/*
 * Parses the demo server's command line into DemoOptions. Arguments come strictly as name-value
 * pairs, and each name's value is checked against a range or a set of choices. The first bad pair
 * ends parsing with its message in error. After the loop, the TLS paths are checked as a pair.
 * DemoUsage is the help text for the same options.
 */
#include "DemoOptions.h"

#include "DemoMembers.h"

#include <charconv>

// The ranges named here (1 to 65535, 0 to 86400, 1 to 300, up to 10000) are the ones passed to
// parseNumber below.
const char* const DemoUsage =
    "usage: demo-forum [--forum-port N] [--maker-port N] [--charset gbk|utf-8]\n"
    "                  [--dialect seed|older|newer] [--variant NAME]... [--version TEXT]\n"
    "                  [--online-ttl SECONDS]\n"
    "                  [--drop-logins-after SECONDS] [--members N] [--keep-alive SECONDS]\n"
    "                  [--tls-cert PEM --tls-key PEM]\n"
    "Serves the demo forum and the maker's site on 127.0.0.1 (defaults 8780 and 8781).\n"
    "  --dialect seed|older|newer   how the forum words its pages: seed (the default)\n"
    "                               greets with 欢迎回来; older with 欢迎您回来 and\n"
    "                               refuses with 用户名无效或密码错误; newer also\n"
    "                               logs in at member.php?mod=logging&action=login\n"
    "  --variant NAME               shows pages as other sites do (repeatable):\n"
    "                               login-link-parameters: the guest's login link\n"
    "                                 carries other parameters around action=login\n"
    "                               logout-confirmation: the logout link asks\n"
    "                                 确定要退出吗？ with a form to submit\n"
    "                               login-box: member pages also show a login box\n"
    "                               name-case: pages show the name capitalised\n"
    "                               guest-without-signs: guests see neither a login\n"
    "                                 link nor a password input outside the login page\n"
    "  --drop-logins-after SECONDS  the forum forgets every login once, SECONDS\n"
    "                               (0 to 86400) after the first successful login,\n"
    "                               as a restarted forum does\n"
    "  --members N                  also serves member1 ... memberN (N up to 10000),\n"
    "                               each with the password pass<its number>\n"
    "  --keep-alive SECONDS         keeps an idle connection open up to SECONDS\n"
    "                               (1 to 300) and for 100 requests, as a forum's\n"
    "                               web server does, with 32 server threads (by\n"
    "                               default 1 s and 5 requests, so that it stops\n"
    "                               at once)\n"
    "  --tls-cert PEM --tls-key PEM  the forum answers https with this certificate\n"
    "Commands, one per line on standard input:\n"
    "  drop           the forum forgets every login\n"
    "  drop ACCOUNT   the forum forgets that account's login\n"
    "  down           the forum stops listening: connections to its port are refused\n"
    "  up             the forum listens on its port again, logins kept\n"
    "  refuse ACCOUNT the forum refuses that account's logins from now on, as\n"
    "                 after a password change (its login stays until dropped)\n";

namespace {

// from_chars reads plain decimal: a '+', leading blanks or an empty text fail. stop == end rejects
// trailing bytes such as "80x", and overflow fails with result_out_of_range. Leading zeros pass:
// "08780" gives 8780. Both bounds are inclusive.
bool parseNumber(const std::string& text, int lowest, int highest, int& number)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && number >= lowest && number <= highest;
}

}  // namespace

std::optional<DemoOptions> parseDemoOptions(const std::vector<std::string>& arguments, std::string& error)
{
    DemoOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Every name takes a value, so a name left last on its own fails with "missing value".
        if (i + 1 >= arguments.size()) {
            error = "missing value for " + name;
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        int number = 0;
        // A known name whose value fails its check falls through to the final else, just as an
        // unknown name does: "--forum-port 0" gives "invalid argument: --forum-port 0".
        if (name == "--forum-port" && parseNumber(value, 1, 65535, number)) {
            options.forumPort = number;
        } else if (name == "--maker-port" && parseNumber(value, 1, 65535, number)) {
            options.makerPort = number;
        } else if (name == "--charset" && (value == "gbk" || value == "utf-8")) {
            options.charset = value;
        } else if (name == "--dialect" && testing_support::dialectNamed(value)) {
            options.dialect = *testing_support::dialectNamed(value);
        } else if (name == "--variant" && testing_support::enableVariant(options.variants, value)) {
            // Switched on; the others stay as they are.
        } else if (name == "--version") {
            // Taken as given, even when empty.
            options.versionText = value;
        } else if (name == "--online-ttl" && parseNumber(value, 1, 86400, number)) {
            options.onlineTimeToLive = std::chrono::seconds(number);
        } else if (name == "--drop-logins-after" && parseNumber(value, 0, 86400, number)) {
            options.dropLoginsAfter = std::chrono::seconds(number);
        } else if (name == "--members" && parseNumber(value, 0, demo_members::MaxCount, number)) {
            options.members = number;
        } else if (name == "--keep-alive" && parseNumber(value, 1, 300, number)) {
            options.keepAlive = std::chrono::seconds(number);
        } else if (name == "--tls-cert") {
            options.tlsCertificate = value;
        } else if (name == "--tls-key") {
            options.tlsKey = value;
        } else {
            error = "invalid argument: " + name + " " + value;
            return std::nullopt;
        }
    }
    // Fails when exactly one of the two is empty. Both empty means plain http, and an explicitly
    // empty value counts as not given.
    if (options.tlsCertificate.empty() != options.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    return options;
}
