#include "PreviewSettings.h"

#include <QHash>

// Stand-in until the settings store lands: values live for the process only.
namespace preview {
namespace {
QHash<QString, QString>& store() {
    static QHash<QString, QString> values;
    return values;
}
}  // namespace

QString readProperty(const QString& section, const QString& key, const QString& defaultValue) {
    return store().value(section + QLatin1Char('\\') + key, defaultValue);
}

bool writeProperty(const QString& section, const QString& key, const QString& value) {
    store().insert(section + QLatin1Char('\\') + key, value);
    return true;
}

}  // namespace preview
