#include "DataFolder.h"

#include <QDir>
#include <QStandardPaths>

QString dataFolder()
{
    QString folder = qEnvironmentVariable("MELVANE_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Melvane");
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}
