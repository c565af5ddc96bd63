/*
 * Locates and reads the user's INI configuration file into a Configuration, reporting every
 * failure in its problem field rather than by exception. readConfigurationFile opens the file
 * through platform::openRegularFile, following links, and rejects anything over 64 KiB. QSettings
 * then parses the open descriptor's /proc/self/fd path. The forum, maker and ca-file keys are read
 * as single strings, and the [forum] section goes to readForumProfile only when those succeed.
 * Keys outside knownKeys are logged and ignored.
 */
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

namespace {

// A configuration of two addresses and a forum profile is at most a few
// kilobytes; anything much larger is not one.
constexpr qint64 MaxConfigurationFileBytes = 64 * 1024;

const QString ForumKey = QStringLiteral("forum");
const QString MakerKey = QStringLiteral("maker");
const QString CaFileKey = QStringLiteral("ca-file");

// QSettings::allKeys names a [General] key bare and a [forum] key as forum/<key>, so the accepted
// list is the three top-level keys plus each profile key with that prefix.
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

Configuration readConfigurationFile(const QString& path, MissingFile missing)
{
    Configuration result;
    const platform::RegularFile opened = platform::openRegularFile(path, platform::Links::Follow);
    // Only ENOENT counts as a missing file; any other open failure, such as a permission error,
    // falls through to the problem check below and is always reported.
    if (opened.openError == ENOENT) {
        if (missing == MissingFile::IsAProblem)
            result.problem = QStringLiteral("configuration file %1 does not exist").arg(path);
        return result;
    }
    if (!opened.problem.isEmpty()) {
        result.problem = QStringLiteral("configuration file ") + opened.problem;
        return result;
    }
    // Read from the open descriptor's status, so the size belongs to the same file QSettings
    // parses: a 70000-byte file is refused, and one of exactly 65536 bytes is accepted.
    if (opened.status.st_size > MaxConfigurationFileBytes) {
        result.problem =
            QStringLiteral("configuration file %1 is larger than %2 bytes").arg(path).arg(MaxConfigurationFileBytes);
        return result;
    }

    // The INI reader takes a path: the open descriptor's own path reads the
    // very file examined, so a file swapped for a FIFO after the check
    // cannot stall the start.
    const QSettings file(QStringLiteral("/proc/self/fd/%1").arg(opened.fd.get()), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        result.problem = QStringLiteral("configuration file %1 is not a valid INI file").arg(path);
        return result;
    }
    // Yields the value only when it is a plain string. Otherwise it sets result.problem and yields
    // nothing, so the key stays unset: forum=a,b arrives as the list ["a","b"] and is shown as
    // 'a,b'.
    const auto read = [&](const QString& key) -> std::optional<QString> {
        if (!file.contains(key))
            return std::nullopt;
        const QVariant value = file.value(key);
        // An unquoted comma makes the INI reader return a list, "@Variant(...)"
        // another type.
        if (value.typeId() != QMetaType::QString) {
            const QString shown = value.typeId() == QMetaType::QStringList
                                      ? value.toStringList().join(QLatin1Char(','))
                                      : value.toString();
            result.problem = QStringLiteral("%1 in %2: '%3': not one address").arg(key, path, platform::printable(shown));
            return std::nullopt;
        }
        return value.toString();
    };
    result.forum = read(ForumKey);
    result.maker = read(MakerKey);
    // Resolved against the configuration file's folder: forum-ca.pem next to
    // /home/u/.config/q/q.conf becomes /home/u/.config/q/forum-ca.pem, and absoluteFilePath keeps
    // an absolute value as written.
    if (const std::optional<QString> caFile = read(CaFileKey))
        result.caFile = QFileInfo(path).absoluteDir().absoluteFilePath(*caFile);
    // An address or ca-file problem ends the read here, before the profile is parsed and before
    // unknown keys are warned about.
    if (!result.problem.isEmpty())
        return result;
    // On a bad profile value, readForumProfile fills result.problem through the pointer and
    // result.profile keeps its defaults; the unknown-key scan below still runs.
    if (const std::optional<config::ForumProfile> profile = readForumProfile(file, path, &result.problem))
        result.profile = *profile;
    const QStringList known = knownKeys();
    // Unknown keys only warn and never fail the read; a misspelt key such as forum/login_page is
    // listed together with every accepted key.
    for (const QString& key : file.allKeys()) {
        if (!known.contains(key))
            qCWarning(startupLog).noquote()
                << QStringLiteral("configuration file %1 has an unknown key %2 (known: %3); it is ignored")
                       .arg(platform::printable(path), platform::printable(key), known.join(QStringLiteral(", ")));
    }
    return result;
}

}  // namespace startup
