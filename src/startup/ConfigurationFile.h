#pragma once

#include <QString>

#include <optional>

namespace startup {

// What a user may set in the configuration file, an INI file: the two
// addresses and a file of certificates to trust for them besides the
// system's (a private CA, a self-signed forum), relative to the file's
// folder unless absolute:
//
//   [General]
//   forum=https://bbs.example.org
//   maker=https://www.example.org
//   ca-file=forum-ca.pem
//
// The program only reads it; a missing file sets nothing.
struct ConfiguredSites {
    std::optional<QString> forum;  // as written; the caller checks it
    std::optional<QString> maker;
    std::optional<QString> caFile;  // an absolute path
    QString problem;  // why the file cannot be used; empty when it can (or is missing)
};

// $XDG_CONFIG_HOME/quellon-online/quellon-online.conf (~/.config when unset).
QString configurationFilePath();

ConfiguredSites readConfigurationFile(const QString& path);

}  // namespace startup
