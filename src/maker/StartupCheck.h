#pragma once

#include "browser/NetworkHost.h"
#include "platform/Expected.h"
#include "config/Settings.h"

#include <QString>

#include <functional>

namespace platform {
class Platform;
}

namespace maker {

// The start-up gate: asks the maker's web site whether it answers at all and
// whether it publishes this program's own version. run() starts it and
// returns at once; the verdict comes once the answers are in. When both are
// right, the caller's `passed` runs; otherwise the gate shows why and ends
// the program:
//  - no text from makerHomeUrl: UnreachableText, end with ExitMakerUnreachable
//    (the version file is then never requested);
//  - a version text other than LocalVersionText, compared exactly with nothing
//    trimmed (an unreachable version file included): OutdatedText, makerHomeUrl
//    opened in the system browser, end with ExitVersionOutdated.
// The three texts keep their last values for as long as the object lives,
// which must be until the verdict.
class StartupCheck {
public:
    using Done = std::function<void(const platform::Expected<QString, QString>& text)>;
    // Fetches the text behind an address and hands it to done, at once or
    // later, or why there is none.
    using Fetch = std::function<void(const QString& url, Done done)>;

    // The gate as the program runs it: both fetches through the engine's
    // loader (TextFetch), with the given proxies, no cookie and a
    // five-second limit each.
    StartupCheck(platform::Platform& platform, config::Settings settings, browser::ProxySettings proxies);
    StartupCheck(platform::Platform& platform, config::Settings settings, Fetch fetch);

    void run(std::function<void()> passed);

    const QString& serverHomeText() const { return m_serverHomeText; }
    const QString& localVersionText() const { return m_localVersionText; }
    const QString& serverVersionText() const { return m_serverVersionText; }

private:
    void fetchText(const QString& url, Done done);
    void judgeHomeText(const platform::Expected<QString, QString>& text);
    void judgeVersionText(const platform::Expected<QString, QString>& text);

    platform::Platform& m_platform;
    config::Settings m_settings;
    Fetch m_fetch;
    std::function<void()> m_passed;
    QString m_serverHomeText;     // what makerHomeUrl answered
    QString m_localVersionText;   // "<major>.<minor>" of this build
    QString m_serverVersionText;  // what versionFileUrl answered
};

}  // namespace maker
