#pragma once

// What every form of the program shares: the image list, the application's
// icon, hints, the common look, centring, and the rules for showing texts
// that come from records.

#include <QFont>
#include <QIcon>
#include <QString>

class QAction;
class QObject;
class QWidget;

// The images of every menu and toolbar of the program (16 x 16).
enum TImageIndex {
    imgNew, imgOpen, imgSave, imgSaveAs, imgFileSettings, imgExit, imgFind, imgSortIncr, imgSortDecr, imgSort,
    imgWord, imgExcel, imgText, imgHTML, imgImport, imgPrint, imgPrintRecord, imgClear, imgAdd, imgEdit,
    imgDelete, imgCut, imgCopy, imgPaste, imgBuffer, imgView, imgDown, imgUp, imgSettings, imgTools, imgHelp,
    imgAbout, imgUndo, imgRedo, ImageCount
};
// ImageList1: one image of the list (a null icon for an index outside it).
QIcon ImageList1(int index);
// The application's icon.
QIcon ApplicationIcon();

// Hints have a short part (the tooltip) and a long part (the status bar),
// separated by "|"; a hint without "|" is both. The whole hint goes into the
// tooltip, whose window shows the short part.
void SetHint(QWidget *widget, const QString &hint);
void SetHint(QAction *action, const QString &hint);
// A hint built from record text: shown whole in the tooltip and the status
// bar, a "|" inside it splitting nothing.
void SetWholeHint(QWidget *widget, const QString &hint);
void SetWholeHint(QAction *action, const QString &hint);
QString HintOf(const QObject *object);
// The parts of an object's hint as the tooltip and the status bar show them.
QString ShortHintOf(const QObject *object);
QString LongHintOf(const QObject *object);

// Record text on a button, a menu item or any caption that takes access
// keys: every "&" doubled, so it shows as "&" and takes no access key.
QString LiteralAmpersands(const QString &text);

// The common look of the program's forms: background clMoneyGreen, font
// Tahoma 11 pixels in (0, 83, 208).
void ApplyFormLook(QWidget *form);
QFont FormFont();
QColor MoneyGreen();
QColor FormTextColour();
// The height of a form's menu bar in the common look, as the bar asks for
// it: a form sizes itself with it before it makes its menu bar.
int FormMenuBarHeight();
// Moves the form to the middle of the screen.
void CentreOnScreen(QWidget *form);
