#include "platform/WindowLayout.h"

#include "platform/StringGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

namespace {

const QString GeometryKey = QStringLiteral("MainWindow/Geometry");
const QString WidthsKey = QStringLiteral("MainWindow/ColumnWidths");

} // namespace

QString WindowLayout::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Varnel/Window.conf");
}

void WindowLayout::save(const QWidget *window, const StringGrid &grid)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).path());
    QSettings settings(path, QSettings::IniFormat);
    QStringList widths;
    for (int c = 0; c < grid.colCount(); ++c)
        widths.append(QString::number(grid.colWidth(c)));
    // A layout the file holds already is not written again: an unchanged
    // run ends without rewriting (and syncing to disk) the file.
    const auto update = [&settings](const QString &key, const QVariant &value) {
        if (settings.value(key) != value)
            settings.setValue(key, value);
    };
    update(GeometryKey, window->saveGeometry());
    update(WidthsKey, widths.join(QLatin1Char(',')));
    settings.sync();
}

bool WindowLayout::restoreGeometry(QWidget *window)
{
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return false;
    const QSettings settings(path, QSettings::IniFormat);
    const QByteArray geometry = settings.value(GeometryKey).toByteArray();
    return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

bool WindowLayout::restoreColumnWidths(StringGrid &grid)
{
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return false;
    const QSettings settings(path, QSettings::IniFormat);
    const QStringList texts = settings.value(WidthsKey).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (texts.size() != grid.colCount())
        return false;
    QList<int> widths;
    for (const QString &text : texts) {
        bool ok = false;
        const int width = text.trimmed().toInt(&ok);
        if (!ok || width < 1 || width > MaxColumnWidth)
            return false;
        widths.append(width);
    }
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setColWidth(c, widths[c]);
    return true;
}
