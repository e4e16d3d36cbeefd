#pragma once

// What the import and export dialogs share: the types of file each offers
// in its file dialog, the filter built from them, and the dialogs'
// pictures.

#include <QList>
#include <QPixmap>
#include <QString>

class QWidget;

// One type of file a dialog reads or writes.
struct TFileType {
    QString Description; // "Книга Microsoft Office Excel"
    QString Extension;   // ".xls"
};

// "Description (*.ext)|*.ext|..." for every type, then "Все файлы (*.*)|*.*".
QString FileFilter(const QList<TFileType> &types);

// The extension of the type the user picked in the file dialog (filter
// position from 1); "all files", or anything beyond the list, gives the
// first type's.
QString ChosenExtension(const QList<TFileType> &types, int filterIndex);

// The 32 x 32 pictures of the dialogs: "spreadsheet", "document", "text", "html".
QPixmap OfficePicture(const QString &name);

// Disabled controls of the dialog show their text in grey (the common form
// look gives every state the form's text colour).
void GreyDisabledText(QWidget *form);
