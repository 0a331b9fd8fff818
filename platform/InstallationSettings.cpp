/*
 * Reads one setting per call straight from the file, so an edit counts at once.
 */
#include "InstallationSettings.h"

#include "IniFile.h"
#include "Paths.h"

namespace InstallationSettings {

QString value(const QString& section, const QString& key) {
    return IniFile(Paths::installationSettingsFile()).readString(section, key).trimmed();
}

} // namespace InstallationSettings
