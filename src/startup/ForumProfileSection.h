#pragma once

#include "config/ForumProfile.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

namespace startup {

// The [forum] section of the configuration file, the forum's profile:
//
//   [forum]
//   login-page=member.php?mod=logging&action=login
//   welcome-phrases=欢迎您回来, 欢迎回来
//   welcome-names-account=false
//
// Every key is optional and replaces its default. Phrases are separated by
// commas; blanks around them are dropped.

// The keys of the section, in the order of ForumProfile.
const QStringList& forumProfileKeys();

// Reads the section of an open configuration file. Returns nothing, with the
// key, the file, the value and the reason in *problem, when a value cannot
// be used.
std::optional<config::ForumProfile> readForumProfile(const QSettings& file, const QString& path, QString* problem);

// "key=value" for each key whose value differs from its default, in the
// section's order, written as the file would hold it.
QStringList profileDifferences(const config::ForumProfile& profile);

}  // namespace startup
