#include "browser/TrustedCertificates.h"

#include "browser/BrowserLog.h"
#include "platform/PrintableText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace browser {

namespace {

// A bundle of every public CA is about 200 KiB; a file far larger is no
// certificate file.
constexpr qint64 MaxCertificateFileBytes = 4 * 1024 * 1024;

// The certificates in a PEM file, or why there are none.
platform::Expected<QList<QSslCertificate>, QString> readCertificates(const QString& path)
{
    const platform::Expected<QByteArray, QString> file =
        platform::readRegularFile(path, MaxCertificateFileBytes, platform::Links::Follow);
    if (!file)
        return platform::failure(file.error());
    QList<QSslCertificate> certificates = QSslCertificate::fromData(*file, QSsl::Pem);
    if (certificates.isEmpty())
        return platform::failure(QStringLiteral("%1 holds no PEM certificate").arg(path));
    return certificates;
}

// Whether the file is a bundle of the system's own CAs, which Qt trusts
// anyway: many environments point SSL_CERT_FILE at it, and loading it again
// would only cost time at every start.
bool isSystemBundle(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    for (const char* bundle : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                               "/etc/ssl/cert.pem", "/etc/ssl/ca-bundle.pem"}) {
        if (!file.isEmpty() && file == QFileInfo(QString::fromLatin1(bundle)).canonicalFilePath())
            return true;
    }
    return false;
}

}  // namespace

platform::Expected<void, QString> trustExtraCertificates(const QString& caFile, const QByteArray& sslCertFile)
{
    QList<QSslCertificate> extra;
    if (!caFile.isEmpty()) {
        const platform::Expected<QList<QSslCertificate>, QString> fromFile = readCertificates(caFile);
        if (!fromFile)
            return platform::failure(QStringLiteral("ca-file: ") + platform::printable(fromFile.error()));
        extra += *fromFile;
        qCInfo(browserLog).noquote() << "trusting" << extra.size() << "certificate(s) from" << platform::printable(caFile) << "(ca-file)";
    }
    const QString path = QFile::decodeName(sslCertFile);
    if (!sslCertFile.isEmpty() && isSystemBundle(path)) {
        qCDebug(browserLog).noquote() << "SSL_CERT_FILE names the system's own CAs (" << platform::printable(path) << "), trusted anyway";
    } else if (!sslCertFile.isEmpty()) {
        const platform::Expected<QList<QSslCertificate>, QString> fromEnvironment = readCertificates(path);
        if (fromEnvironment) {
            qCInfo(browserLog).noquote() << "trusting" << fromEnvironment->size() << "certificate(s) from"
                                         << platform::printable(path) << "(SSL_CERT_FILE)";
            extra += *fromEnvironment;
        } else {
            qCWarning(browserLog).noquote()
                << "SSL_CERT_FILE is not used:" << platform::printable(fromEnvironment.error());
        }
    }
    if (extra.isEmpty())
        return {};
    // Certificates set explicitly replace Qt's loading of the system's on
    // demand, so the system's are set with them.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return {};
}

}  // namespace browser
