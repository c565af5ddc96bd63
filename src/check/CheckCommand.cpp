#include "check/CheckCommand.h"

#include "browser/Error.h"
#include "browser/HeadlessBrowser.h"
#include "check/CheckLog.h"
#include "platform/ExitStatus.h"

#include <QUrl>

#include <algorithm>

namespace check {

int runCheckCommand(const platform::Settings& settings, std::optional<session::Account> account, std::FILE* out)
{
    browser::HeadlessBrowser forum;
    forum.setPasswordOrigin(QUrl(settings.ForumLoginUrl));
    std::vector<Finding> findings;
    try {
        findings = ForumCheck(forum, settings).run(std::move(account));
    } catch (const browser::Error& failure) {
        // A page the check could not read to the end is a finding too.
        findings.push_back(Finding{false, platform::profile_keys::LoginPage,
                                   QStringLiteral("the check stopped: %1").arg(QString::fromUtf8(failure.what()))});
    }
    for (const Finding& finding : findings)
        std::fputs((finding.line() + QLatin1Char('\n')).toUtf8().constData(), out);
    std::fflush(out);
    const bool allHold = std::all_of(findings.begin(), findings.end(), [](const Finding& f) { return f.ok; });
    qCInfo(checkLog).noquote() << (allHold ? "the forum matches its profile" : "the forum does not match its profile");
    return allHold ? platform::ExitNormal : platform::ExitCheckFailed;
}

}  // namespace check
