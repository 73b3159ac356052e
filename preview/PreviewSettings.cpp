/*
 * Reads and writes single settings under one fixed application name, converting between QString
 * and the UTF-8 std::string that the store's functions take.
 */
#include "PreviewSettings.h"

#include <registry/settings.h>

namespace preview {

QString readProperty(const QString& section, const QString& key, const QString& defaultValue) {
    return QString::fromStdString(registry::getSetting(registry::kSettingsApp, section.toStdString(),
                                                       key.toStdString(), defaultValue.toStdString()));
}

// writeProperties() uses the result to stop at the first failure.
bool writeProperty(const QString& section, const QString& key, const QString& value) {
    return registry::saveSetting(registry::kSettingsApp, section.toStdString(), key.toStdString(),
                                 value.toStdString());
}

}  // namespace preview
