#pragma once

#include "browser/contract/PageSigns.h"
#include "config/ForumProfile.h"

#include <QString>

#include <memory>
#include <optional>

namespace session {

// What a page the forum browser loaded shows, judged once from its signs:
// its text, its links and whether it asks for a password. Every handler consults the verdict instead of
// searching the page itself; the phrases it is judged by come from the
// forum's profile.
//
// A page shows member signs (a welcome phrase, naming the account when the
// profile says the welcome does, or a link matching logout-link), guest
// signs (a password input, a link matching login-page, or a guest phrase),
// or neither. Member signs outrank guest signs: a member page with a small
// login box or a login link is still a member page.
class PageVerdict {
public:
    enum class Kind {
        Unreadable,    // no page, or one without a body
        FailedLoad,    // an empty page: the load failed (refused, timed out, too large)
        Refusal,       // the forum refused a login (refusalPhrase says how)
        MemberPage,    // a welcome phrase or a link matching logout-link
        LoginPage,     // the forum's login page
        GuestPage,     // a page shown to a guest: guest signs and no member signs
        Unrecognised,  // a page with text that is none of these
    };

    // Links are matched against the two addresses as session/ProfileAddress.h
    // says; without a logout address no link counts as a member sign.
    static PageVerdict judge(const std::shared_ptr<const browser::PageSigns>& signs,
                             const config::ForumProfile& profile, const QString& forumLoginUrl,
                             const QString& forumLogoutUrl = {});

    Kind kind() const { return m_kind; }
    // The page judged: a new page has new signs, so they tell pages apart.
    const std::shared_ptr<const browser::PageSigns>& signs() const { return m_signs; }

    // The page has text, whatever it says.
    bool readable() const { return m_kind != Kind::Unreadable; }
    bool showsLoginPage() const { return m_loginPagePhrase.has_value(); }
    // The first login-page phrase the page shows; empty when none.
    QString loginPagePhrase() const { return m_loginPagePhrase.value_or(QString()); }
    bool welcomesMember() const { return m_welcomePhrase.has_value(); }
    // The first welcome phrase the page shows; empty when none.
    QString welcomePhrase() const { return m_welcomePhrase.value_or(QString()); }
    // Welcomes the member and, unless the profile says the forum greets
    // otherwise, names the account in any letter case (an empty name is
    // found in any page with text).
    bool greets(const QString& accountName) const;
    // A link matching logout-link.
    bool linksToLogout() const { return m_linksToLogout; }
    // Member signs: greets the account, or links to the logout.
    bool showsMemberSigns(const QString& accountName) const { return greets(accountName) || m_linksToLogout; }
    // The first refusal phrase the page shows.
    const std::optional<QString>& refusalPhrase() const { return m_refusalPhrase; }
    // Guest signs: a password input, a link matching login-page, or a guest
    // phrase. Ask showsMemberSigns first: member signs outrank these.
    bool showsGuestView() const { return m_hasPasswordInput || m_linksToLoginPage || m_guestPhrase.has_value(); }
    // Holds an INPUT of type password to log in with.
    bool hasPasswordInput() const { return m_hasPasswordInput; }
    // A link matching login-page.
    bool linksToLoginPage() const { return m_linksToLoginPage; }
    // The first guest phrase the page shows; empty when none.
    QString guestPhrase() const { return m_guestPhrase.value_or(QString()); }
    // The start of the page text on one line, for a log line.
    QString excerpt() const;
    // The text around the first occurrence of a word that matters (the
    // account's name, a phrase), in any letter case; the start without it.
    QString excerptAround(const QString& word) const;

private:
    std::shared_ptr<const browser::PageSigns> m_signs;
    QString m_text;
    Kind m_kind = Kind::Unreadable;
    std::optional<QString> m_loginPagePhrase;
    std::optional<QString> m_welcomePhrase;
    std::optional<QString> m_guestPhrase;
    bool m_welcomeNamesAccount = true;
    std::optional<QString> m_refusalPhrase;
    bool m_hasPasswordInput = false;
    bool m_linksToLoginPage = false;
    bool m_linksToLogout = false;
};

// For log lines, each read well after "a": "failed load", "guest page",
// "page not recognised", …
const char* describe(PageVerdict::Kind kind);

}  // namespace session
