/*
 * Runs the forum check in a headless browser, prints each finding and any proposed configuration
 * section, then logs a verdict and returns the exit status: failed when any finding failed,
 * incomplete when no account was checked, and normal otherwise.
 */
#include "check/CheckCommand.h"

#include "browser/contract/Error.h"
#include "browser/HeadlessBrowser.h"
#include "check/CheckLog.h"
#include "platform/ExitStatus.h"
#include "platform/PrintableText.h"

#include <QUrl>

#include <algorithm>

namespace check {

namespace {

void print(std::FILE* out, const QString& text)
{
    // Each call writes one UTF-8 line.
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), out);
}

}  // namespace

int runCheckCommand(const config::Settings& settings, std::optional<session::Account> account, std::FILE* out,
                    bool sendWrongLogin)
{
    browser::HeadlessBrowser forum;
    forum.setPasswordOrigin(QUrl(settings.forumLoginUrl));
    CheckReport report;
    try {
        // If run throws browser::Error, report keeps its default value, so the stop is the only
        // finding and the result is a failure; other exceptions propagate.
        report = ForumCheck(forum, settings).run(std::move(account), sendWrongLogin);
    } catch (const browser::Error& failure) {
        // A page the check could not read to the end is a finding too.
        report.findings.push_back(Finding{Finding::Result::Fail, config::profile_keys::LoginPage,
                                          QStringLiteral("the check stopped: %1").arg(QString::fromUtf8(failure.what())), {}});
    }
    for (const Finding& finding : report.findings)
        print(out, finding.text());
    if (!report.proposedSection.isEmpty()) {
        print(out, QStringLiteral("; proposed from what the forum showed: paste into the configuration file, then "
                                  "run --check again"));
        // Made of what the pages showed: each line made printable, so none
        // can start a line of its own.
        for (const QString& line : report.proposedSection)
            print(out, platform::printable(line));
    }
    // Flushed so that every printed line is written before the verdict is logged and the status is
    // returned.
    std::fflush(out);
    const bool anyFailed = std::any_of(report.findings.begin(), report.findings.end(),
                                       [](const Finding& f) { return f.result == Finding::Result::Fail; });
    if (anyFailed) {
        qCInfo(checkLog) << "the forum does not match its profile";
        return platform::ExitCheckFailed;
    }
    // Failures are checked first, so a failure wins over an unchecked account.
    if (!report.accountChecked) {
        qCInfo(checkLog) << "the login page matches the profile; the welcome, the logout and guest pages were not "
                            "checked without an account";
        return platform::ExitCheckIncomplete;
    }
    qCInfo(checkLog) << "the forum matches its profile";
    return platform::ExitNormal;
}

}  // namespace check
