#pragma once

#include <QString>

// The values an installation provides instead of the program (passwords, accounts,
// the provider's addresses and keys), read from the installation's settings file
// (Paths::installationSettingsFile(), readable by its owner only). There are no
// built-in values: a value the file does not give is empty, and the feature that
// needs it stays off.
namespace InstallationSettings {

// The value of the key in the section, surrounding blanks removed; empty when the
// file, the section or the key is missing.
QString value(const QString& section, const QString& key);

} // namespace InstallationSettings
