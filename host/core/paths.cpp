/*
 * Builds the per-user settings folder path, creating the folder on each call.
 */
#include "host/core/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace zeran {

QString configDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/zeran-producao");
    QDir().mkpath(dir);
    return dir;
}

QString configFile(const QString& name)
{
    // Goes through configDir, so the folder exists first.
    return configDir() + u'/' + name;
}

} // namespace zeran
