#pragma once

#include "support/SeamFixture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A freshly created main window and exit dialog over an empty table, with
// every dialog seam in test mode and the modules taken from the build.
class ShellFixture : public ProgramFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts these records (four fields each) into the table and numbers it.
    static void PutRecords(const QList<QStringList> &records);
    // The records of the table, four fields each.
    static QList<QStringList> TableRecords();
    // Writes a record file with these records at dir/name (+ ".vdb") and
    // empties the table again; returns the name without the extension.
    QString MakeBook(const QString &name, const QList<QStringList> &records);
    // The records a record file holds, read back through the record block.
    static QList<QStringList> BookRecords(const QString &name);
    QString Path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};
