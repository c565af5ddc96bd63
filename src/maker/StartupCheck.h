#pragma once

#include "platform/Settings.h"

#include <QString>

#include <functional>

namespace platform {
class Platform;
}

namespace maker {

// The start-up gate: asks the maker's web site whether it answers at all and
// whether it publishes this program's own version. run() returns when both
// answers are right; otherwise it shows why and ends the program:
//  - no text from MakerHomeUrl: UnreachableText, end with ExitMakerUnreachable
//    (the version file is then never requested);
//  - a version text other than LocalVersionText, compared exactly with nothing
//    trimmed (an unreachable version file included): OutdatedText, MakerHomeUrl
//    opened in the system browser, end with ExitVersionOutdated.
// The three texts keep their last values for as long as the object lives.
class StartupCheck {
public:
    // Fetches the text behind an address; the empty text means no answer.
    using Fetch = std::function<QString(const QString& url)>;

    // The gate as the program runs it: FetchUrlText with no cookie and a
    // five-second limit for both fetches.
    StartupCheck(platform::Platform& platform, platform::Settings settings);
    StartupCheck(platform::Platform& platform, platform::Settings settings, Fetch fetch);

    void run();

    const QString& serverHomeText() const { return m_serverHomeText; }
    const QString& localVersionText() const { return m_localVersionText; }
    const QString& serverVersionText() const { return m_serverVersionText; }

private:
    QString fetchText(const QString& url);

    platform::Platform& m_platform;
    platform::Settings m_settings;
    Fetch m_fetch;
    QString m_serverHomeText;     // what MakerHomeUrl answered
    QString m_localVersionText;   // "<major>.<minor>" of this build
    QString m_serverVersionText;  // what VersionFileUrl answered
};

}  // namespace maker
