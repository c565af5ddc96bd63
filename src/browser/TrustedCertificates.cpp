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
QList<QSslCertificate> readCertificates(const QString& path, QString* problem)
{
    const platform::Expected<QByteArray, QString> file =
        platform::readRegularFile(path, MaxCertificateFileBytes, platform::Links::Follow);
    if (!file) {
        *problem = file.error();
        return {};
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(*file, QSsl::Pem);
    if (certificates.isEmpty())
        *problem = QStringLiteral("%1 holds no PEM certificate").arg(path);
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

std::optional<QString> trustExtraCertificates(const QString& caFile, const QByteArray& sslCertFile)
{
    QList<QSslCertificate> extra;
    if (!caFile.isEmpty()) {
        QString problem;
        extra += readCertificates(caFile, &problem);
        if (!problem.isEmpty())
            return QStringLiteral("ca-file: ") + platform::printable(problem);
        qCInfo(browserLog).noquote() << "trusting" << extra.size() << "certificate(s) from" << platform::printable(caFile) << "(ca-file)";
    }
    const QString path = QFile::decodeName(sslCertFile);
    if (!sslCertFile.isEmpty() && isSystemBundle(path)) {
        qCDebug(browserLog).noquote() << "SSL_CERT_FILE names the system's own CAs (" << platform::printable(path) << "), trusted anyway";
    } else if (!sslCertFile.isEmpty()) {
        QString problem;
        const QList<QSslCertificate> fromEnvironment = readCertificates(path, &problem);
        if (problem.isEmpty())
            qCInfo(browserLog).noquote() << "trusting" << fromEnvironment.size() << "certificate(s) from" << platform::printable(path)
                                         << "(SSL_CERT_FILE)";
        else
            qCWarning(browserLog).noquote() << "SSL_CERT_FILE is not used:" << platform::printable(problem);
        extra += fromEnvironment;
    }
    if (extra.isEmpty())
        return std::nullopt;
    // Certificates set explicitly replace Qt's loading of the system's on
    // demand, so the system's are set with them.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return std::nullopt;
}

}  // namespace browser
