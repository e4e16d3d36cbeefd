#pragma once

// The dialogs' drag rule: any point of a form's client area that no control
// covers acts like its title bar, so pressing there and dragging moves the
// form. Labels count as the form: they are drawn on it.
//
// The main window uses the same piece with an after-move hook that keeps it
// on the screen (KeepFormOnScreen).

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

using TAfterMove = std::function<void(QWidget *form)>;

// Gives Form the drag rule (once; a second call replaces the hook).
// AfterMove, when given, runs after every move of the form.
void EnableDialogDrag(QWidget *form, TAfterMove afterMove = {});
void DisableDialogDrag(QWidget *form);
bool HasDialogDrag(const QWidget *form);

// True when a press at Pos (form coordinates) is on the form's free client
// area: no control there, or only controls drawn on the form itself.
bool IsFreeClientPoint(const QWidget *form, const QPoint &pos);

// Where a window whose frame is Frame must go to stay on a screen of Screen's
// size: Left < 0 -> 0, Top < 0 -> 0, Left + Width > screen width -> screen
// width - Width, Top + Height > screen height -> screen height - Height, in
// this order (a window wider than the screen ends left of 0).
QPoint KeepOnScreen(QRect frame, QSize screen);

// Moves Form by KeepOnScreen with SystemInfo::screenSize(); a maximized or
// full-screen form is left alone.
void KeepFormOnScreen(QWidget *form);
