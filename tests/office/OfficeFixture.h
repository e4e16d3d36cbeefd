#pragma once

#include "support/SeamFixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QDialog;

// The program's windows as start-up creates them, the main window shown
// and active over an empty table, every seam in test mode, and a folder of
// the test's own.
class OfficeFixture : public ProgramFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues a handler for the next modal dialog: Drive gets it cast to T.
    template<typename T, typename Drive>
    static void OnNextDialog(Drive drive)
    {
        Modal::enqueue([drive](QDialog *dialog) {
            auto *form = qobject_cast<T *>(dialog);
            ASSERT_NE(form, nullptr) << "another dialog opened";
            drive(form);
        });
    }

    QString Path(const QString &name) const { return dir.filePath(name); }
    // Writes bytes into a file of the test's folder; returns its path.
    QString WriteFile(const QString &name, const QByteArray &bytes) const;
    static QByteArray ReadFile(const QString &path);
    // A committed office fixture.
    static QString Fixture(const QString &name);

    // Writes records (four fields each) into a file of the test's folder
    // through Docbridge's own export: ".xls" or ".doc".
    QString MakeOfficeFile(const QString &name, const QList<QStringList> &records) const;

    QTemporaryDir dir;
};
