#pragma once

#include <QString>

class QWidget;
class StringGrid;

// The main window's size, position and state, and its grid's column widths,
// kept between runs in a settings file of their own in the user's
// configuration folder (GenericConfigLocation + "/Varnel/Window.conf"),
// beside the fixed-layout settings file, which has no room for them.
namespace WindowLayout {

QString filePath();

// Writes the window's geometry (with its maximized state and the size it
// goes back to) and the grid's column widths.
void save(const QWidget *window, const StringGrid &grid);

// Gives the window the geometry saved last; false (the window untouched)
// when there is none or it cannot be read.
bool restoreGeometry(QWidget *window);

// Gives the grid the column widths saved last; false (the grid untouched)
// when there are none, or their count or any width is out of range.
bool restoreColumnWidths(StringGrid &grid);

// The widest column a saved layout may give.
inline constexpr int MaxColumnWidth = 10000;

} // namespace WindowLayout
