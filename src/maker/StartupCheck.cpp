#include "maker/StartupCheck.h"

#include "BuildConfig.h"
#include "browser/WebAddress.h"
#include "maker/FetchUrlText.h"
#include "maker/MakerLog.h"
#include "platform/ExitStatus.h"
#include "platform/FailureStyles.h"
#include "platform/Platform.h"
#include "maker/MakerTexts.h"

#include <utility>

namespace maker {

namespace {

// Both fetches of the gate go out without a cookie and wait five seconds.
constexpr qint16 GateFetchTimeoutSeconds = 5;

QString thisVersionText()
{
    return QString::number(buildconfig::VersionMajor) + QLatin1Char('.') + QString::number(buildconfig::VersionMinor);
}

}  // namespace

StartupCheck::StartupCheck(platform::Platform& platform, platform::Settings settings)
    : StartupCheck(platform, std::move(settings), [&platform](const QString& url) {
        qint16 timeoutSeconds = GateFetchTimeoutSeconds;
        return FetchUrlText(platform, url, QString(), timeoutSeconds);
    })
{
}

StartupCheck::StartupCheck(platform::Platform& platform, platform::Settings settings, Fetch fetch)
    : m_platform(platform)
    , m_settings(std::move(settings))
    , m_fetch(std::move(fetch))
{
}

void StartupCheck::run()
{
    m_serverHomeText = fetchText(m_settings.MakerHomeUrl);
    if (m_serverHomeText.isEmpty()) {
        qCWarning(makerLog).noquote() << "start-up check failed: no text from the maker's home page"
                                      << browser::addressForLog(QUrl(m_settings.MakerHomeUrl));
        m_platform.messageBox(texts::UnreachableText, texts::UnreachableTitle, platform::MessageButtons::Ok);
        m_platform.endNow(platform::ExitMakerUnreachable);
        return;  // only reached with a platform whose endNow returns
    }

    m_localVersionText = thisVersionText();
    m_serverVersionText = fetchText(m_settings.VersionFileUrl);
    if (m_serverVersionText != m_localVersionText) {
        qCWarning(makerLog).noquote() << "start-up check failed:" << browser::addressForLog(QUrl(m_settings.VersionFileUrl))
                                      << (m_serverVersionText.isEmpty() ? QStringLiteral("gave no text")
                                                                        : QStringLiteral("names another version than ")
                                                                            + m_localVersionText);
        m_platform.messageBox(texts::OutdatedText, texts::OutdatedTitle, platform::MessageButtons::Ok);
        platform::continueOnFailure([this] {
            if (!m_platform.openInSystemBrowser(m_settings.MakerHomeUrl))
                qCWarning(makerLog).noquote() << "no web browser could be started to show"
                                              << browser::addressForLog(QUrl(m_settings.MakerHomeUrl))
                                              << "- open it by hand for the new version";
        });
        m_platform.endNow(platform::ExitVersionOutdated);
        return;
    }
    qCInfo(makerLog).noquote() << "start-up check passed: the maker's site publishes version" << m_localVersionText;
}

// A fetch that fails counts as a site that gave no answer.
QString StartupCheck::fetchText(const QString& url)
{
    QString text;
    platform::continueOnFailure([&] { text = m_fetch(url); });
    return text;
}

}  // namespace maker
