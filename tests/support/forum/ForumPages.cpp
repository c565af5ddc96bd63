/*
 * Builds the forum's HTML pages as UTF-8 strings from a PageContext. Each full page is head, then
 * header, then its own body, then footer. The head declares the context's charset and formhash,
 * and the header switches between a member, a bare guest and a linked guest form. The dialect
 * chooses paths, texts and the submit control, while the variants add the parameterised login link
 * and the members' login box. The caller converts the result to the forum's charset.
 */
#include "ForumPages.h"

namespace testing_support {

namespace {

// Replaces <, >, & and the double quote with entities. Every other byte, single quotes and
// multi-byte UTF-8 included, is copied unchanged.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// extra is inserted into <head> before <title>, which is where messagePage puts its meta refresh.
std::string head(const PageContext& context, const std::string& title, const std::string& extra = {})
{
    return std::string("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=")
        + charsetLabel(context.charset) + "\" />\n" + extra + "<title>" + title
        + " -  Quellon技术论坛 - Powered by PHP</title>\n"
          "<style type=\"text/css\">body { font: 12px Tahoma; } .submit { cursor: pointer; }</style>\n"
          "<script type=\"text/javascript\">var formhash = '"
        + context.formhash + "'; document.write('脚本写的字');</script>\n"
          "</head>\n<body onkeydown=\"if(event.keyCode==27) return false;\">\n";
}

// The login page's address as the guest's header links to it.
std::string guestLoginLink(const PageContext& context)
{
    const std::string path = loginPath(context.dialect);
    // Without the variant the plain login path is used as it stands.
    if (!context.variants.loginLinkWithParameters)
        return path;
    const std::size_t question = path.find('?');
    // The referer goes right after the '?' and from=header at the end, so Seed's
    // "logging.php?action=login" becomes "logging.php?referer=index.php&action=login&from=header".
    return path.substr(0, question + 1) + "referer=index.php&" + path.substr(question + 1) + "&from=header";
}

// The header's login box some sites show members too.
std::string memberLoginBox(const PageContext& context)
{
    // Posts straight to the login path with only username and password, no formhash, beside a link
    // to switch accounts.
    return "<form method=\"post\" action=\"" + escaped(loginPath(context.dialect))
        + "\" id=\"minilogin\"><input type=\"text\" name=\"username\" size=\"8\" />"
          "<input type=\"password\" name=\"password\" size=\"8\" /><button type=\"submit\">登录</button> "
          "<a href=\"member.php?action=lostpasswd\">找回密码</a> <a href=\""
        + escaped(guestLoginLink(context)) + "\">切换账号</a></form>\n";
}

// Every page but the 404 page carries this header, so each one reflects the member or guest state.
std::string header(const PageContext& context)
{
    std::string html =
        "<div id=\"header\"><h2><a href=\"index.php\" title=\"Quellon技术论坛\"><img src=\"images/logo.gif\" "
        "alt=\"Quellon技术论坛\" border=\"0\" /></a></h2>\n"
        "<form method=\"get\" action=\"search.php\" id=\"searchform\">\n"
        "<input type=\"text\" name=\"srchtxt\" value=\"\" size=\"20\" />\n"
        "<button type=\"submit\" name=\"searchsubmit\" value=\"yes\">搜索</button>\n</form>\n"
        "<div id=\"umenu\">\n";
    // A member gets the dialect's greeting, a profile link keyed by the account but showing
    // shownName, and the logout link with the formhash after an escaped '&'.
    if (context.member) {
        html += memberGreeting(context.dialect) + "<cite><a href=\"space.php?action=viewpro&amp;username="
            + escaped(*context.member) + "\">" + escaped(context.shownName)
            + "</a></cite>\n<a href=\"memcp.php\">控制面板</a> |\n<a href=\"pm.php\" target=\"_blank\">短消息</a> |\n"
              "<a href=\""
            + escaped(logoutPath(context.dialect)) + "&amp;formhash=" + context.formhash + "\">退出</a>\n";
        // The box follows the logout link, only for members and only with the variant.
        if (context.variants.loginBoxForMembers)
            html += memberLoginBox(context);
    } else if (context.variants.guestPagesWithoutSigns) {
        // With this variant a guest header carries neither the login nor the register link.
        html += "您尚未登录\n";
    } else {
        // The default guest header has the login link, parameterised when its variant is set, and
        // the register link.
        html += "游客: <a href=\"" + escaped(guestLoginLink(context))
            + "\">登录</a> | <a href=\"register.php\">注册</a>\n";
    }
    // The navigation menu closes both the user menu div and the header div opened above.
    html += "</div>\n<div id=\"menu\"><ul>\n"
            "<li><a href=\"index.php\">论坛首页</a></li>\n<li><a href=\"search.php\">搜索</a></li>\n"
            "<li><a href=\"faq.php\">帮助</a></li>\n<li><a href=\"stats.php\">统计</a></li>\n"
            "<li><a href=\"misc.php?action=nav\">导航</a></li>\n</ul></div>\n</div>\n";
    return html;
}

// The newer forums post the login with a flag in the address.
std::string loginFormAction(ForumDialect dialect)
{
    // For Newer, "member.php?mod=logging&action=login" gains "&loginsubmit=yes". The others post
    // to the plain login path.
    return loginPath(dialect) + (dialect == ForumDialect::Newer ? "&loginsubmit=yes" : "");
}

std::string submitControl(ForumDialect dialect)
{
    // Older's control is an input whose value is the visible label. The others send
    // loginsubmit=true from a button.
    if (dialect == ForumDialect::Older)
        return "<input class=\"submit\" type=\"submit\" name=\"loginsubmit\" value=\"会员登录\" tabindex=\"100\" />";
    return "<button class=\"submit\" type=\"submit\" name=\"loginsubmit\" value=\"true\" tabindex=\"100\">会员登录</button>";
}

std::string footer()
{
    std::string html = "<div id=\"footer\"><table width=\"98%\" align=\"center\"><tr><td>\n";
    // The footer links mix relative pages, an absolute link, a mail link, a script link and a
    // fragment, each followed by a separator.
    const char* const links[][2] = {
        {"faq.php", "帮助"},        {"archiver/", "Archiver"},      {"wap/", "WAP"},
        {"stats.php", "统计"},      {"memberlist.php", "会员列表"}, {"tag.php", "标签"},
        {"rss.php", "RSS 订阅"},    {"announcement.php", "公告"},   {"misc.php?action=customavatars", "头像"},
        {"http://127.0.0.1/", "联系我们"}, {"mailto:admin@example.invalid", "站长信箱"},
        {"javascript:void(0)", "返回顶部"}, {"#top", "TOP"},
    };
    for (const auto& [href, text] : links)
        html += std::string("<a href=\"") + href + "\">" + text + "</a> |\n";
    html += "<br />Powered by <strong>PHP 论坛</strong> &copy; 2001-2007 Quellon技术论坛&nbsp;&nbsp;"
            "Processed in 0.012345 second(s), 6 queries\n</td></tr></table></div>\n</body>\n</html>\n";
    return html;
}

}  // namespace

std::string loginPage(const PageContext& context)
{
    // The header comes before the login form, so its search button precedes the login button in
    // the page.
    std::string html = head(context, "会员登录") + header(context);
    // The form's action is escaped because Newer's carries '&'. Hidden formhash and referer fields
    // travel with the credentials.
    html += "<div id=\"nav\"><a href=\"index.php\">Quellon技术论坛</a> &raquo; 会员登录</div>\n"
            "<table class=\"portalbox\" cellspacing=\"1\" cellpadding=\"4\" width=\"98%\" align=\"center\">\n"
            "<form method=\"post\" name=\"login\" action=\""
        + escaped(loginFormAction(context.dialect)) + "\">\n"
            "<input type=\"hidden\" name=\"formhash\" value=\""
        + context.formhash
        + "\" />\n"
          "<input type=\"hidden\" name=\"referer\" value=\"index.php\" />\n"
          "<thead><tr><th colspan=\"2\">会员登录</th></tr></thead>\n<tbody>\n"
          "<tr><td><select name=\"loginfield\"><option value=\"username\" selected=\"selected\">用户名</option>"
          "<option value=\"uid\">UID</option><option value=\"email\">Email</option></select></td>\n"
          "<td><input type=\"text\" name=\"username\" size=\"25\" maxlength=\"40\" tabindex=\"2\" /> "
          "<a href=\"register.php\">立即注册</a></td></tr>\n"
          "<tr><td><label for=\"password\">密码</label></td>\n"
          "<td><input type=\"password\" id=\"password\" name=\"password\" size=\"25\" tabindex=\"3\" /> "
          "<a href=\"member.php?action=lostpasswd\">找回密码</a></td></tr>\n"
          "<tr><td>安全提问</td><td><select name=\"questionid\" tabindex=\"4\">\n"
          "<option value=\"0\">无安全提问</option>\n<option value=\"1\">母亲的名字</option>\n"
          "<option value=\"2\">爷爷的名字</option>\n<option value=\"3\">父亲出生的城市</option>\n"
          "</select> <input type=\"text\" name=\"answer\" size=\"15\" tabindex=\"5\" /></td></tr>\n"
          "<tr><td>Cookie 有效期</td><td>\n"
          "<label><input type=\"radio\" name=\"cookietime\" value=\"315360000\" /> 永久</label>\n"
          "<label><input type=\"radio\" name=\"cookietime\" value=\"2592000\" checked=\"checked\" /> 一个月</label>\n"
          "<label><input type=\"radio\" name=\"cookietime\" value=\"86400\" /> 一天</label>\n"
          "<label><input type=\"radio\" name=\"cookietime\" value=\"0\" /> 浏览器进程</label>\n"
          "</td></tr>\n"
          "<tr><td>&nbsp;</td><td>"
        + submitControl(context.dialect)
        + "</td></tr>\n"
          "</tbody>\n</form>\n</table>\n";
    return html + footer();
}

std::string messagePage(const PageContext& context, const std::string& message,
                        const std::optional<std::string>& refreshTarget)
{
    // With a target, a three-second meta refresh to it goes into the head.
    const std::string refresh = refreshTarget
        ? "<meta http-equiv=\"refresh\" content=\"3;url=" + *refreshTarget + "\" />\n"
        : std::string();
    std::string html = head(context, "提示信息", refresh) + header(context);
    html += "<table cellspacing=\"0\" cellpadding=\"0\" width=\"500\" align=\"center\" class=\"box\">\n"
            "<tr><td><h1>Quellon技术论坛 提示信息</h1>\n<div class=\"postbox\"><p>"
        + message + "</p>\n";
    // A redirecting page offers a manual link to the same target. Otherwise it offers a link back
    // through the browser history.
    if (refreshTarget)
        html += "<p><a href=\"" + *refreshTarget + "\">如果您的浏览器没有自动跳转，请点击这里</a></p>\n";
    else
        html += "<p><a href=\"javascript:history.back()\">[ 点击这里返回上一页 ]</a></p>\n";
    html += "</div></td></tr></table>\n";
    return html + footer();
}

std::string indexPage(const PageContext& context)
{
    std::string html = head(context, "首页") + header(context);
    html += "<div id=\"nav\">Quellon技术论坛</div>\n"
            "<table class=\"threadlist\" cellspacing=\"0\" cellpadding=\"0\" width=\"98%\" align=\"center\">\n"
            "<thead><tr><td>&nbsp;</td><th>标题</th><td>作者</td><td>回复/查看</td><td>最后发表</td></tr></thead>\n";
    // Forty-six fixed threads make the page large, and every figure is derived from the thread
    // number.
    for (int thread = 1; thread <= 46; ++thread) {
        const std::string id = std::to_string(thread);
        // For thread 20, for example: posted on day 20 % 28 + 1 = 21, replies 20 * 7 % 97 = 43,
        // views 20 * 131 % 4000 = 2620.
        html += "<tbody><tr>\n<td class=\"folder\"><a href=\"viewthread.php?tid=" + id
            + "\" target=\"_blank\"><img src=\"images/folder_common.gif\" alt=\"\" /></a></td>\n"
              "<th class=\"subject\"><a href=\"viewthread.php?tid="
            + id + "&amp;extra=page%3D1\">关于会员在线时间与升级速度的讨论 第" + id
            + "帖</a> <span class=\"threadpages\">&nbsp;</span></th>\n"
              "<td class=\"author\"><cite><a href=\"space.php?uid="
            + id + "\">会员" + id + "</a></cite><em>2007-5-" + std::to_string(thread % 28 + 1)
            + "</em></td>\n<td class=\"nums\"><strong>" + std::to_string(thread * 7 % 97) + "</strong> / <em>"
            + std::to_string(thread * 131 % 4000) + "</em></td>\n<td class=\"lastpost\"><em><a href=\"redirect.php?tid="
            + id + "&amp;goto=lastpost#lastpost\">2007-5-" + std::to_string(thread % 28 + 1)
            + " 12:34</a></em><cite>by <a href=\"space.php?username=x" + id + "\">x" + id
            + "</a></cite></td>\n</tr></tbody>\n";
    }
    html += "</table>\n";
    return html + footer();
}

std::string plainPage(const PageContext& context, const std::string& heading)
{
    // Used for any other address the forum answers. The heading becomes both the title and the
    // <h1>.
    return head(context, heading) + header(context) + "<div class=\"mainbox\"><h1>" + escaped(heading)
        + "</h1><p>本页面暂无内容。</p></div>\n" + footer();
}

std::string logoutConfirmationPage(const PageContext& context)
{
    // The form posts to the logout script without its query, and the query's pairs are sent again
    // as hidden fields.
    const std::string path = logoutPath(context.dialect);
    const std::size_t question = path.find('?');
    std::string html = head(context, "提示信息") + header(context);
    html += "<div class=\"box\"><p>确定要退出吗？</p>\n<form method=\"post\" action=\"" + path.substr(0, question)
        + "\">\n";
    // The logout page's own parameters go along as hidden fields.
    std::size_t start = question + 1;
    // Splits the query on '&' without decoding. Seed's "logging.php?action=logout" yields
    // action=logout, and Newer's yields mod=logging before it.
    while (start <= path.size()) {
        std::size_t end = path.find('&', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string pair = path.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        html += "<input type=\"hidden\" name=\"" + pair.substr(0, equals) + "\" value=\"" + pair.substr(equals + 1)
            + "\" />\n";
        start = end + 1;
    }
    // formhash and confirm=yes follow the path's own fields; logoutsubmit comes from the button.
    html += "<input type=\"hidden\" name=\"formhash\" value=\"" + context.formhash
        + "\" />\n<input type=\"hidden\" name=\"confirm\" value=\"yes\" />\n"
          "<button type=\"submit\" name=\"logoutsubmit\" value=\"true\">确定退出</button>\n"
          "<a href=\"index.php\">返回首页</a>\n</form></div>\n";
    return html + footer();
}

std::string notFoundPage(const PageContext& context)
{
    // Only the head is shared. The 404 page has no header or footer, so it shows no login state.
    return head(context, "404") + "<h1>404 Not Found</h1><p>您请求的页面不存在。</p>\n</body></html>\n";
}

}  // namespace testing_support
