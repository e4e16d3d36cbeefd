#pragma once

// What the import and export dialogs share: the types of file each offers
// in its file dialog, the filter built from them, the name a file is
// written under, and the dialogs' pictures.

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QWidget;

// One type of file a dialog reads or writes.
struct TFileType {
    QString Description;         // "Книга Microsoft Office Excel"
    QString Extension;           // ".xls": the one a written file gets
    QStringList MoreExtensions;  // others of the same type: ".htm" beside ".html"
};

// "Description (*.ext)|*.ext|..." for every type (several extensions of one
// type joined by ";"), then "Все файлы (*.*)|*.*".
QString FileFilter(const QList<TFileType> &types);
// The same after a first entry that lists every type at once
// ("Все поддерживаемые таблицы (*.xls;*.xlsx;...)"), the one an open
// dialog starts on.
QString OpenFileFilter(const QString &allTypesDescription, const QList<TFileType> &types);

// The extension of the type the user picked in the file dialog (filter
// position from 1); "all files", or anything beyond the list, gives the
// first type's.
QString ChosenExtension(const QList<TFileType> &types, int filterIndex);

// The name a file is written under: the name as it stands when its
// extension is one of the types' (compared without regard to case), so that
// "book.xlsx" stays a workbook of that kind whatever type was picked;
// otherwise the name with `extension` added ("table.txt" -> "table.txt.xls").
QString TargetFileName(const QList<TFileType> &types, const QString &fileName, const QString &extension);

// The 32 x 32 pictures of the dialogs: "spreadsheet", "document", "text",
// "html", "vcard".
QPixmap OfficePicture(const QString &name);

// Disabled controls of the dialog show their text in grey (the common form
// look gives every state the form's text colour).
void GreyDisabledText(QWidget *form);
