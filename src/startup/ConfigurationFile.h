#pragma once

#include "config/ForumProfile.h"

#include <QString>

#include <optional>

namespace startup {

// What a user may set in the configuration file, an INI file: the two
// addresses, a file of certificates to trust for them besides the system's
// (a private CA, a self-signed forum), relative to the file's folder unless
// absolute, and the forum's profile in its own section (see
// ForumProfileSection.h):
//
//   [General]
//   forum=https://bbs.example.org
//   maker=https://www.example.org
//   ca-file=forum-ca.pem
//
//   [forum]
//   welcome-phrases=欢迎您回来
//
// The program only reads it.
struct Configuration {
    std::optional<QString> forum;  // as written; the caller checks it
    std::optional<QString> maker;
    std::optional<QString> caFile;  // an absolute path
    config::ForumProfile profile;  // the defaults where the file sets nothing
    QString problem;  // why the file cannot be used; empty when it can (or is missing)
};

// $XDG_CONFIG_HOME/quellon-online/quellon-online.conf (~/.config when unset).
QString configurationFilePath();

// A missing file sets nothing, unless the user named it (--config), which
// makes a missing file a problem.
enum class MissingFile { SetsNothing, IsAProblem };

Configuration readConfigurationFile(const QString& path, MissingFile missing = MissingFile::SetsNothing);

}  // namespace startup
