#include "startup/ConfigurationFile.h"

#include "platform/PrintableText.h"
#include "platform/RegularFile.h"
#include "startup/ForumProfileSection.h"
#include "startup/StartupLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>

namespace startup {

using platform::Expected;
using platform::failure;

namespace {

// A configuration of two addresses and a forum profile is at most a few
// kilobytes; anything much larger is not one.
constexpr qint64 MaxConfigurationFileBytes = 64 * 1024;

const QString ForumKey = QStringLiteral("forum");
const QString MakerKey = QStringLiteral("maker");
const QString CaFileKey = QStringLiteral("ca-file");

QStringList knownKeys()
{
    QStringList known{ForumKey, MakerKey, CaFileKey};
    for (const QString& key : forumProfileKeys())
        known.append(QStringLiteral("forum/") + key);
    return known;
}

}  // namespace

QString configurationFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/quellon-online/quellon-online.conf");
}

Expected<Configuration, QString> readConfigurationFile(const QString& path, MissingFile missing)
{
    const auto opened = platform::openRegularFile(path, platform::Links::Follow);
    if (!opened && opened.error().openError == ENOENT) {
        if (missing == MissingFile::IsAProblem)
            return failure(QStringLiteral("configuration file %1 does not exist").arg(path));
        return Configuration();
    }
    if (!opened)
        return failure(QStringLiteral("configuration file ") + opened.error().reason);
    if (opened->status.st_size > MaxConfigurationFileBytes)
        return failure(
            QStringLiteral("configuration file %1 is larger than %2 bytes").arg(path).arg(MaxConfigurationFileBytes));

    // The INI reader takes a path: the open descriptor's own path reads the
    // very file examined, so a file swapped for a FIFO after the check
    // cannot stall the start.
    const QSettings file(QStringLiteral("/proc/self/fd/%1").arg(opened->fd.get()), QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return failure(QStringLiteral("configuration file %1 is not a valid INI file").arg(path));
    // A key the file does not set reads as nothing.
    const auto read = [&](const QString& key) -> Expected<std::optional<QString>, QString> {
        if (!file.contains(key))
            return std::optional<QString>();
        const QVariant value = file.value(key);
        // An unquoted comma makes the INI reader return a list, "@Variant(...)"
        // another type.
        if (value.typeId() != QMetaType::QString) {
            const QString shown = value.typeId() == QMetaType::QStringList
                                      ? value.toStringList().join(QLatin1Char(','))
                                      : value.toString();
            return failure(
                QStringLiteral("%1 in %2: '%3': not one address").arg(key, path, platform::printable(shown)));
        }
        return std::optional<QString>(value.toString());
    };
    const auto forum = read(ForumKey);
    const auto maker = read(MakerKey);
    const auto caFile = read(CaFileKey);
    // Of several unusable values, the last one read is named.
    for (const auto* value : {&caFile, &maker, &forum}) {
        if (!*value)
            return failure(value->error());
    }
    auto profile = readForumProfile(file, path);
    const QStringList known = knownKeys();
    for (const QString& key : file.allKeys()) {
        if (!known.contains(key))
            qCWarning(startupLog).noquote()
                << QStringLiteral("configuration file %1 has an unknown key %2 (known: %3); it is ignored")
                       .arg(platform::printable(path), platform::printable(key), known.join(QStringLiteral(", ")));
    }
    if (!profile)
        return failure(std::move(profile).error());
    Configuration result;
    result.forum = *forum;
    result.maker = *maker;
    if (*caFile)
        result.caFile = QFileInfo(path).absoluteDir().absoluteFilePath(**caFile);
    result.profile = std::move(*profile);
    return result;
}

}  // namespace startup
