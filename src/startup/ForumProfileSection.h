#pragma once

#include "platform/Expected.h"
#include "config/ForumProfile.h"

#include <QSettings>
#include <QString>
#include <QStringList>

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

// Reads the section of an open configuration file. Fails with the key, the
// file, the value and the reason when a value cannot be used.
platform::Expected<config::ForumProfile, QString> readForumProfile(const QSettings& file, const QString& path);

// "key=value" for each key whose value differs from its default, in the
// section's order, written as the file would hold it.
QStringList profileDifferences(const config::ForumProfile& profile);

}  // namespace startup
