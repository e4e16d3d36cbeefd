#include "platform/StatePaths.h"

#include <QDir>
#include <QFile>

namespace StatePaths {

QString stateFolder()
{
    const QString base = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    const QString root = !base.isEmpty() && QDir::isAbsolutePath(base)
                             ? base
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(root + QStringLiteral("/Varnel"));
}

} // namespace StatePaths
