#pragma once

#include <QString>

#include <optional>

namespace startup {

// The two addresses a user may set in the configuration file, an INI file:
//
//   [General]
//   forum=https://bbs.example.org
//   maker=https://www.example.org
//
// The program only reads it; a missing file sets nothing.
struct ConfiguredSites {
    std::optional<QString> forum;  // as written; the caller checks it
    std::optional<QString> maker;
    QString problem;  // why the file cannot be used; empty when it can (or is missing)
};

// $XDG_CONFIG_HOME/quellon-online/quellon-online.conf (~/.config when unset).
QString configurationFilePath();

ConfiguredSites readConfigurationFile(const QString& path);

}  // namespace startup
