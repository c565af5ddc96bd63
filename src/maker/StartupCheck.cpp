/*
 * Runs the start-up gate as a chain of two asynchronous fetches. run stores the caller's callback
 * and fetches the home page. judgeHomeText either ends the program or fetches the version file,
 * and judgeVersionText either ends it or calls the stored callback. Every fetch goes through
 * fetchText, so a fetch that throws before starting reaches the same judge as one that brought no
 * text. The judges' lambdas capture this, so the object must outlive both answers.
 */
#include "maker/StartupCheck.h"

#include "BuildConfig.h"
#include "browser/contract/WebAddress.h"
#include "maker/MakerLog.h"
#include "maker/MakerTexts.h"
#include "maker/TextFetch.h"
#include "platform/ExitStatus.h"
#include "platform/FailureStyles.h"
#include "platform/Platform.h"

#include <memory>
#include <utility>

namespace maker {

namespace {

// Build major 2 and minor 7 give "2.7". The text is compared exactly, so a server answering
// "2.7\n" counts as another version.
QString thisVersionText()
{
    return QString::number(buildconfig::VersionMajor) + QLatin1Char('.') + QString::number(buildconfig::VersionMinor);
}

}  // namespace

// TextFetch is a QObject and cannot be copied, while std::function must be copyable, hence the
// shared_ptr. Both fetches run one after the other through this one TextFetch, which lives as long
// as m_fetch.
StartupCheck::StartupCheck(platform::Platform& platform, config::Settings settings, browser::ProxySettings proxies)
    : StartupCheck(platform, std::move(settings),
                   [textFetch = std::make_shared<TextFetch>(proxies)](const QString& url, Done done) {
                       textFetch->fetch(QUrl(url), std::move(done));
                   })
{
}

StartupCheck::StartupCheck(platform::Platform& platform, config::Settings settings, Fetch fetch)
    : m_platform(platform)
    , m_settings(std::move(settings))
    , m_fetch(std::move(fetch))
{
}

void StartupCheck::run(std::function<void()> passed)
{
    m_passed = std::move(passed);
    // The judge runs whenever done is called, which may be before run returns if the fetch answers
    // at once.
    fetchText(m_settings.makerHomeUrl, [this](const auto& text) { judgeHomeText(text); });
}

// An empty page is as good as none: the site gave no text.
void StartupCheck::judgeHomeText(const platform::Expected<QString, QString>& text)
{
    // value_or turns a failed result into the empty text, so a failure and an empty page take the
    // same branch.
    m_serverHomeText = text.value_or(QString());
    if (m_serverHomeText.isEmpty()) {
        qCWarning(makerLog).noquote() << "start-up check failed: no text from the maker's home page"
                                      << browser::addressForLog(QUrl(m_settings.makerHomeUrl));
        m_platform.messageBox(texts::UnreachableText, texts::UnreachableTitle, platform::MessageButtons::Ok);
        m_platform.endNow(platform::ExitMakerUnreachable);
        return;  // only reached with a platform whose endNow returns
    }
    // Set only once the home page passed, so after that failure localVersionText stays empty.
    m_localVersionText = thisVersionText();
    fetchText(m_settings.versionFileUrl, [this](const auto& text) { judgeVersionText(text); });
}

void StartupCheck::judgeVersionText(const platform::Expected<QString, QString>& text)
{
    m_serverVersionText = text.value_or(QString());
    // A failed fetch gives the empty text, which never equals the local text because that always
    // holds a dot.
    if (m_serverVersionText != m_localVersionText) {
        qCWarning(makerLog).noquote() << "start-up check failed:" << browser::addressForLog(QUrl(m_settings.versionFileUrl))
                                      << (m_serverVersionText.isEmpty() ? QStringLiteral("gave no text")
                                                                        : QStringLiteral("names another version than ")
                                                                            + m_localVersionText);
        m_platform.messageBox(texts::OutdatedText, texts::OutdatedTitle, platform::MessageButtons::Ok);
        // A throwing browser launch is skipped, so the program still ends with
        // ExitVersionOutdated.
        platform::continueOnFailure([this] {
            if (!m_platform.openInSystemBrowser(m_settings.makerHomeUrl))
                qCWarning(makerLog).noquote() << "no web browser could be started to show"
                                              << browser::addressForLog(QUrl(m_settings.makerHomeUrl))
                                              << "- open it by hand for the new version";
        });
        m_platform.endNow(platform::ExitVersionOutdated);
        return;
    }
    qCInfo(makerLog).noquote() << "start-up check passed: the maker's site publishes version" << m_localVersionText;
    // m_passed is emptied before the callback runs, so it can run only once, and a callback that
    // calls run again stores its new callback without overwriting the running one.
    std::exchange(m_passed, {})();
}

// A fetch that fails to start counts as a site that gave no answer.
void StartupCheck::fetchText(const QString& url, Done done)
{
    // false only when m_fetch threw a std::exception. done, still held by this frame, then gets
    // the failure at once, before fetchText returns.
    if (!platform::leaveOnFailure([&] { m_fetch(url, done); }))
        done(platform::failure(QStringLiteral("the fetch did not start")));
}

}  // namespace maker
