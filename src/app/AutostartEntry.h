#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The XDG autostart entry that starts the window when the user logs in to the
// desktop: $XDG_CONFIG_HOME/autostart/quellon-online.desktop, or
// ~/.config/autostart/… when XDG_CONFIG_HOME is unset or not absolute.
class AutostartEntry {
public:
    // `command` is the program and its arguments, as the entry starts them.
    explicit AutostartEntry(QStringList command);

    static QString path();

    // Whether an entry is there, written by the program or by hand.
    bool exists() const;

    // Writes the entry (enabled) or removes it; false, after logging why,
    // when the file cannot be written or removed.
    bool setEnabled(bool enabled) const;

    // The entry's Exec= value: each argument quoted as desktop entries need.
    QString execLine() const;

private:
    QStringList m_command;
};

}  // namespace app
