/*
 * Writes or removes a desktop entry in the user's autostart folder that starts the stored command.
 * The command is kept as given and only turned into an Exec= value when the entry is written: each
 * argument is quoted and escaped on its own, then the arguments are joined by spaces. The file is
 * written whole through a save file, so a failed write leaves any earlier entry as it was.
 */
#include "app/AutostartEntry.h"

#include "app/AppLog.h"
#include "platform/ProgramTitle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace app {

namespace {

// Characters that make an Exec= argument need double quotes.
const QString ReservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// An argument as the Exec= key reads it: quoted when it holds a reserved
// character (with ", `, $ and \ escaped inside the quotes), % doubled, and
// every backslash escaped once more because the whole value is a string.
QString execArgument(const QString& argument)
{
    QString quoted = argument;
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // An empty argument is quoted too, giving "", so it still counts as an argument when the line
    // is split at spaces.
    const bool needsQuotes = argument.isEmpty()
                             || std::any_of(argument.begin(), argument.end(),
                                            [](QChar c) { return ReservedCharacters.contains(c); });
    if (needsQuotes) {
        QString inside;
        for (const QChar c : quoted) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                inside += QLatin1Char('\\');
            inside += c;
        }
        quoted = QLatin1Char('"') + inside + QLatin1Char('"');
    }
    // For example C:\x holds a backslash, so it is quoted with the backslash escaped, giving
    // "C:\\x", and then every backslash is doubled, giving "C:\\\\x".
    return quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

}  // namespace

AutostartEntry::AutostartEntry(QStringList command)
    : m_command(std::move(command))
{
}

QString AutostartEntry::path()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask,
    // and ~/.config is used instead.
    if (!QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/autostart/quellon-online.desktop");
}

bool AutostartEntry::exists() const
{
    return QFileInfo::exists(path());
}

QString AutostartEntry::execLine() const
{
    QStringList arguments;
    for (const QString& argument : m_command)
        arguments.append(execArgument(argument));
    return arguments.join(QLatin1Char(' '));
}

bool AutostartEntry::setEnabled(bool enabled) const
{
    const QString file = path();
    if (!enabled) {
        QFile entry(file);
        // A missing entry counts as removed, so turning autostart off twice still returns true.
        if (!entry.exists() || entry.remove()) {
            qCInfo(appLog).noquote() << "autostart entry removed:" << file;
            return true;
        }
        qCWarning(appLog).noquote() << "the autostart entry" << file << "cannot be removed:" << entry.errorString()
                                    << "- remove it by hand";
        return false;
    }
    QSaveFile entry(file);
    // The steps stop at the first one that fails: the folder is made first, and the commit runs
    // only after a write that did not return -1. Without the commit, the save file throws away
    // what was written.
    const bool written = QDir().mkpath(QFileInfo(file).path()) && entry.open(QIODevice::WriteOnly)
                         && entry.write(QStringLiteral("[Desktop Entry]\n"
                                                       "Type=Application\n"
                                                       "Name=Quellon Online\n"
                                                       "Name[zh_CN]=%1\n"
                                                       "Exec=%2\n"
                                                       "Icon=quellon-online\n"
                                                       "Terminal=false\n"
                                                       "X-GNOME-Autostart-enabled=true\n")
                                            .arg(platform::ProgramTitle, execLine())
                                            .toUtf8())
                                >= 0
                         && entry.commit();
    if (!written) {
        qCWarning(appLog).noquote() << "the autostart entry" << file << "cannot be written:" << entry.errorString()
                                    << "- check that XDG_CONFIG_HOME (or ~/.config) is a folder you can write to";
        return false;
    }
    qCInfo(appLog).noquote() << "autostart entry written:" << file << "starts" << execLine();
    return true;
}

}  // namespace app
