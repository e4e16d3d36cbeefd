#pragma once

#include "support/SeamFixture.h"

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Types text into widget key by key, as a keyboard with every letter would
// (QTest's own typing knows only Latin-1).
void TypeKeys(QWidget *widget, const QString &text);

// The program's windows as start-up creates them, the main window shown
// and active over an empty table, every dialog seam in test mode.
class FormsFixture : public ProgramFixture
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

    // Records "Запись 1" .. "Запись n" (FIO only).
    static void PutNumberedRecords(int n);
    // The FIO column of the records.
    static QStringList Names();
};
