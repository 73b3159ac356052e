#pragma once
// The control's persisted properties in the per-user settings store (application
// "Quarne Software").
#include <QString>

namespace preview {

// The stored value of key in section, or defaultValue.
QString readProperty(const QString& section, const QString& key, const QString& defaultValue);
// Stores the value; false when the store cannot be written.
bool writeProperty(const QString& section, const QString& key, const QString& value);

}  // namespace preview
