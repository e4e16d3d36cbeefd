#include "shell/uFileSettings.h"

#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "platform/FileNames.h"
#include "store/BookFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cstring>

TFileSettingsForm *FileSettingsForm = nullptr;

namespace {

const QString None = QStringLiteral("—");

QString Bytes(qint64 size) { return QLocale().toString(size) + QStringLiteral(" байт"); }

} // namespace

TFileProperties FilePropertiesOf(const QString &fileName)
{
    TFileProperties properties{QStringLiteral("Безымянный"), None, None, None, None, None};
    if (fileName.isEmpty())
        return properties;
    const QFileInfo info(EnsureExtension(fileName, QStringLiteral(".vdb")));
    properties.Name = info.absoluteFilePath();
    if (!info.isFile()) {
        properties.Size = QStringLiteral("файл не найден");
        return properties;
    }
    properties.Size = Bytes(info.size());
    if (info.size() != BookFileSize)
        properties.Size += QStringLiteral(" (у файла записей ") + Bytes(BookFileSize) + QLatin1Char(')');
    properties.Modified = QLocale().toString(info.lastModified(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));

    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        properties.Records = properties.Sorted = properties.Label = QStringLiteral("файл не удалось прочитать");
        return properties;
    }
    const QByteArray header = file.read(8);
    if (header.size() < 8) {
        properties.Records = properties.Sorted = properties.Label = QStringLiteral("файл слишком короткий");
        return properties;
    }
    const auto byte = [&header](int at) { return uint8_t(header[at]); };
    // In decimal, and as the settings window writes it.
    properties.Label = QStringLiteral("%1 ($%2)").arg(byte(0)).arg(QStringLiteral("%1").arg(byte(0), 2, 16, QLatin1Char('0')).toUpper());
    properties.Sorted = byte(1) != 0 ? QStringLiteral("да") : QStringLiteral("нет");
    // The count of stored rows includes the blank last row.
    int32_t count = 0;
    const uint32_t raw = uint32_t(byte(4)) | uint32_t(byte(5)) << 8 | uint32_t(byte(6)) << 16 | uint32_t(byte(7)) << 24;
    std::memcpy(&count, &raw, sizeof count);
    if (count >= 1 && count <= MaxEntries)
        properties.Records = QLocale().toString(count - 1);
    else
        properties.Records = QStringLiteral("неверное число строк в заголовке (%1)").arg(count);
    return properties;
}

TFileSettingsForm::TFileSettingsForm(QWidget *parent)
    : TFormDialog(parent)
{
    FileSettingsForm = this;
    setObjectName(QStringLiteral("FileSettingsForm"));
    setWindowTitle(QStringLiteral("Параметры файла"));
    setFixedSize(460, 215);
    CentreOnScreen(this);
    EnableDialogDrag(this);
}

void TFileSettingsForm::BuildParts()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    int row = 0;
    auto caption = [this, grid, &row](const QString &text) {
        auto *label = new QLabel(text, this);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    };
    auto value = [this, grid, &row](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row++, 1);
        return label;
    };
    caption(QStringLiteral("Имя файла:"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setReadOnly(true);
    grid->addWidget(edName, row++, 1);
    caption(QStringLiteral("Размер:"));
    lblSize = value("lblSize");
    caption(QStringLiteral("Записей:"));
    lblRecords = value("lblRecords");
    caption(QStringLiteral("Отсортирован:"));
    lblSorted = value("lblSorted");
    caption(QStringLiteral("Метка файла:"));
    lblLabel = value("lblLabel");
    caption(QStringLiteral("Изменён:"));
    lblModified = value("lblModified");

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setFixedSize(75, 25);
    SetHint(btnOK, QStringLiteral("Закрыть окно"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(btnOK, row, 0, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
}

TFileSettingsForm::~TFileSettingsForm()
{
    if (FileSettingsForm == this)
        FileSettingsForm = nullptr;
}

void TFileSettingsForm::FormShow()
{
    const TFileProperties properties = FilePropertiesOf(FileName);
    edName->setText(properties.Name);
    edName->setCursorPosition(0);
    lblSize->setText(properties.Size);
    lblRecords->setText(properties.Records);
    lblSorted->setText(properties.Sorted);
    lblLabel->setText(properties.Label);
    lblModified->setText(properties.Modified);
    btnOK->setFocus();
}
