// The engine says why a load failed in its own English words, whatever
// language Qt's messages are translated into, and a certificate error
// keeps its reason.
#include "CapturedLog.h"
#include "EngineFixture.h"
#include "browser/NetworkErrorReason.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace {

using Engine = testing_support::EngineFixture;

TEST_F(Engine, AFailedLoadIsLoggedInEnglishUnderAChineseTranslationOfQt)
{
    QTranslator chinese;
    // Skips the test when Qt's Chinese translation file cannot be loaded from the Qt translations
    // directory.
    if (!chinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        GTEST_SKIP() << "Qt's Chinese translation is not installed (qt6-translations-l10n)";
    QCoreApplication::installTranslator(&chinese);
    // The probe server is started only to get a free port. It is destroyed when the block ends,
    // which leaves nothing listening there, so the load fails with "connection refused".
    int port = 0;
    {
        testing_support::LoopbackHttpServer probe;
        probe.start();
        port = probe.port();
    }
    const testing_support::CapturedLog log;
    makeBrowser();
    load(QStringLiteral("http://127.0.0.1:%1/index.php").arg(port));
    // The translator is removed once the load returns, so only the load's messages are produced
    // under the Chinese translation.
    QCoreApplication::removeTranslator(&chinese);

    const QStringList failures = log.linesWith(QStringLiteral("failed:"));
    // Exactly one line may report a failure. If the count differs, the whole log is printed.
    ASSERT_EQ(failures.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("failed: reply error: connection refused after ")))
        << failures[0].toStdString();
    // Matches the CJK unified ideographs range, U+4E00 to U+9FFF.
    const QRegularExpression chineseCharacters(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    for (const QString& line : log.lines()) {
        // Lines that quote "in Qt's words" are exempt, because they may carry Qt's translated
        // message.
        if (!line.contains(QStringLiteral("in Qt's words"))) {
            EXPECT_FALSE(line.contains(chineseCharacters)) << line.toStdString();
        }
    }
}

struct CertificateCase {
    QSslError::SslError error;
    const char* reason;
};

class CertificateReason : public ::testing::TestWithParam<CertificateCase> {};

TEST_P(CertificateReason, SaysWhatTheUserCanDo)
{
    EXPECT_EQ(browser::certificateErrorReason(GetParam().error), QString::fromUtf8(GetParam().reason));
}

// Two different errors, a self-signed certificate and a missing local issuer, must give the same
// reason with the same ca-file= hint.
INSTANTIATE_TEST_SUITE_P(
    Errors, CertificateReason,
    ::testing::Values(
        CertificateCase{QSslError::SelfSignedCertificate,
                        "the certificate is not signed by a trusted CA (a private CA can be added with ca-file= in "
                        "the configuration file)"},
        CertificateCase{QSslError::UnableToGetLocalIssuerCertificate,
                        "the certificate is not signed by a trusted CA (a private CA can be added with ca-file= in "
                        "the configuration file)"},
        CertificateCase{QSslError::CertificateExpired, "the certificate has expired"},
        CertificateCase{QSslError::HostNameMismatch, "the certificate is for another host name"},
        CertificateCase{QSslError::CertificateBlacklisted, "the certificate is not acceptable (TLS error 24)"}));

}  // namespace
