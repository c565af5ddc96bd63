/*
 * Holds the state one check passes between its steps, and the helpers that act on the forum's
 * browser through it. Every page load goes through load, which waits for the page after an action
 * and records its address in pageAddress, so navigate and clickLink both leave pageAddress on the
 * page they reached. verdict judges the current page with the settings in force, while
 * proposedVerdict and canLogIn judge it with the proposal, whose addresses are rebuilt under
 * forumAddress. Findings collect through add.
 */
#include "check/CheckContext.h"

#include "check/PageWait.h"
#include "platform/PrintableText.h"
#include "session/LoginButton.h"
#include "session/LoginFields.h"

namespace check {

namespace {

// How much of a page a failure quotes.
constexpr int ExcerptLength = 80;

// The forum's address the settings were composed from: the login page's
// address without "/" and the login page's path.
QUrl forumAddressOf(const config::Settings& settings)
{
    return QUrl(settings.forumLoginUrl.chopped(settings.profile.loginPage.size() + 1));
}

}  // namespace

QString quotedExcerpt(const QString& text, const QString& around)
{
    // Whitespace-only text counts as empty, so a blank page is named rather than quoted as two
    // bare quote marks.
    if (text.simplified().isEmpty())
        return QStringLiteral("an empty page");
    return QLatin1Char('"') + platform::excerptAround(text, around, ExcerptLength) + QLatin1Char('"');
}

QString listed(const QStringList& items)
{
    // Written in the configuration file: made printable.
    return items.isEmpty() ? QStringLiteral("none") : platform::printable(items.join(QStringLiteral(", ")));
}

CheckContext::CheckContext(browser::WebBrowser& forum, const config::Settings& settings)
    : forum(forum)
    , settings(settings)
    , forumAddress(forumAddressOf(settings))
    , loginAddress(settings.forumLoginUrl)
    , proposal(settings.profile)
{
}

bool CheckContext::load(const std::function<void()>& action, std::chrono::milliseconds limit)
{
    const platform::Expected<QString, QString> loaded = waitForPageAfter(forum, action, limit);
    // When no page comes, pageAddress keeps the address of the page loaded before.
    if (!loaded)
        return false;
    pageAddress = QUrl(*loaded);
    return true;
}

bool CheckContext::navigate(const QUrl& address)
{
    return load([&] { forum.navigate(address.toString()); });
}

bool CheckContext::clickLink(const QUrl& address)
{
    const std::shared_ptr<browser::Document> page = forum.document();
    if (!page)
        return false;
    browser::ElementCollection& links = page->links();
    const int count = links.length();
    for (int index = 0; index < count; ++index) {
        browser::Element& link = links.item(index);
        // Compared as parsed QUrls; the first matching link is clicked and later ones are not
        // tried.
        if (QUrl(link.href()) == address)
            return load([&link] { link.click(); });
    }
    return false;
}

QString CheckContext::text()
{
    const std::shared_ptr<const browser::PageSigns> page = forum.signs();
    // Null signs or a missing body text give an empty string, which LoginPageCheck reads as no
    // page.
    return page && page->bodyText ? *page->bodyText : QString();
}

session::PageVerdict CheckContext::verdict()
{
    return session::PageVerdict::judge(forum.signs(), settings.profile, settings.forumLoginUrl, settings.forumLogoutUrl);
}

session::PageVerdict CheckContext::proposedVerdict()
{
    // The proposed login and logout addresses are built under forumAddress, so after a moved forum
    // they follow the new address.
    return session::PageVerdict::judge(forum.signs(), proposal, proposedAddress(proposal.loginPage).toString(),
                                       proposedAddress(proposal.logoutLink).toString());
}

bool CheckContext::canLogIn()
{
    const std::shared_ptr<browser::Document> page = forum.document();
    if (!page)
        return false;
    const session::LoginFields fields = session::findLoginFields(*page, proposal);
    // Needs both an account input and a password input found with the proposal's field names, plus
    // a submit control.
    return !fields.accountInputs.empty() && !fields.passwordInputs.empty() && session::findLoginButton(*page);
}

QUrl CheckContext::proposedAddress(const QString& path) const
{
    return QUrl(forumAddress.toString() + QLatin1Char('/') + path);
}

void CheckContext::add(Finding::Result result, const QString& key, const QString& detail, const QStringList& quotes)
{
    findings.push_back(Finding{result, key, detail, quotes});
}

QUrl CheckContext::home() const
{
    QUrl address = forumAddress;
    address.setPath(forumAddress.path() + QLatin1Char('/'));
    return address;
}

}  // namespace check
