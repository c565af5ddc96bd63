#pragma once

#include "browser/WebBrowser.h"
#include "platform/ForumProfile.h"

#include <QString>

#include <memory>
#include <optional>

namespace session {

// What a page the forum browser loaded shows, judged once from its text and
// its links and forms. Every handler consults the verdict instead of
// searching the page itself; the phrases it is judged by come from the
// forum's profile.
class PageVerdict {
public:
    enum class Kind {
        Unreadable,    // no document, or no text could be read from it
        FailedLoad,    // an empty page: the load failed (refused, timed out, too large)
        Refusal,       // the forum refused a login (refusalPhrase says how)
        MemberPage,    // the forum greets a member
        LoginPage,     // the forum's login page
        GuestPage,     // the forum shown to a guest: a link to the login page or a password input
        Unrecognised,  // a page with text that is none of these
    };

    static PageVerdict judge(const std::shared_ptr<browser::Document>& document,
                             const platform::ForumProfile& profile, const QString& forumLoginUrl);

    Kind kind() const { return m_kind; }
    const std::shared_ptr<browser::Document>& document() const { return m_document; }

    // The page has text, whatever it says.
    bool readable() const { return m_kind != Kind::Unreadable; }
    bool showsLoginPage() const { return m_loginPagePhrase.has_value(); }
    // The first login-page phrase the page shows; empty when none.
    QString loginPagePhrase() const { return m_loginPagePhrase.value_or(QString()); }
    bool welcomesMember() const { return m_welcomePhrase.has_value(); }
    // The first welcome phrase the page shows; empty when none.
    QString welcomePhrase() const { return m_welcomePhrase.value_or(QString()); }
    // Welcomes the member and, unless the profile says the forum greets
    // otherwise, names the account (an empty name is found in any page with
    // text).
    bool greets(const QString& accountName) const;
    // The first refusal phrase the page shows.
    const std::optional<QString>& refusalPhrase() const { return m_refusalPhrase; }
    // Shows the forum to a guest (a link to the login page, or a password input).
    bool showsGuestView() const { return m_showsGuestView; }
    // Holds an INPUT of type password to log in with.
    bool hasPasswordInput() const { return m_hasPasswordInput; }
    // The start of the page text on one line, for a log line.
    QString excerpt() const;

private:
    std::shared_ptr<browser::Document> m_document;
    QString m_text;
    Kind m_kind = Kind::Unreadable;
    std::optional<QString> m_loginPagePhrase;
    std::optional<QString> m_welcomePhrase;
    bool m_welcomeNamesAccount = true;
    std::optional<QString> m_refusalPhrase;
    bool m_showsGuestView = false;
    bool m_hasPasswordInput = false;
};

// For log lines, each read well after "a": "failed load", "guest page",
// "page not recognised", …
const char* describe(PageVerdict::Kind kind);

}  // namespace session
