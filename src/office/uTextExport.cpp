#include "office/uTextExport.h"

#include "look/FormLook.h"
#include "look/XPGroupBox.h"
#include "platform/FileNames.h"
#include "platform/MessageBoxes.h"
#include "platform/RecordInput.h"
#include "store/RecordTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TTextExportForm *TextExportForm = nullptr;

namespace {
const QString DefaultSeparator = QStringLiteral("#");
const QColor FrameColour(157, 185, 235);
const QString CsvExtension = QStringLiteral(".csv");
} // namespace

QList<TFileType> TTextExportForm::FileTypes()
{
    return {{QStringLiteral("Текстовые файлы"), QStringLiteral(".txt")}, {QStringLiteral("Текст CSV"), QStringLiteral(".csv")}};
}

TTextExportForm::TTextExportForm(QWidget *parent)
    : TExportForm({"TextExportForm", QStringLiteral("Экспорт таблицы в текстовый файл"), QStringLiteral("text"),
                   QStringLiteral("Связь с текстовыми файлами"), FileTypes(), false},
                  parent)
{
    TextExportForm = this;
    SetOwnAreaHeight(76);
}

void TTextExportForm::BuildOwnControls()
{
    SeparatorType = new TXPGroupBox(OwnArea());
    SeparatorType->setObjectName(QStringLiteral("SeparatorType"));
    SeparatorType->SetCaption(QStringLiteral(" Выберите тип разделителя: "));
    SeparatorType->SetBorderColor(FrameColour);
    SeparatorType->SetFontColor(FormTextColour());
    // Its own text colour is for every state: the choices it holds go grey
    // while it is disabled.
    GreyDisabledText(SeparatorType);
    SetHint(SeparatorType, QStringLiteral("Тип разделителя"));
    auto radio = [this](const char *name, const QString &caption, const QString &hint, QPoint at) {
        auto *button = new QRadioButton(caption, SeparatorType);
        button->setObjectName(QLatin1String(name));
        button->adjustSize();
        button->move(at);
        SetHint(button, hint);
        connect(button, &QRadioButton::clicked, this, &TTextExportForm::SeparatorTypeClick);
        return button;
    };
    Space = radio("Space", QStringLiteral("Пробел"), QStringLiteral("Пробел"), {14, 22});
    Tab = radio("Tab", QStringLiteral("Табулятор"), QStringLiteral("Табулятор"), {14, 46});
    Symbol = radio("Symbol", QStringLiteral("Символ или строка:"), QStringLiteral("Указать символ, либо разделяющую строку"),
                   {130, 22});
    Separator = new QLineEdit(DefaultSeparator, SeparatorType);
    Separator->setObjectName(QStringLiteral("Separator"));
    Separator->setGeometry(148, 45, 150, 21);
    SetRecordTextInput(Separator, FieldLength);
    SetHint(Separator, QStringLiteral("Разделяющая строка (символ)"));
    SeparatorType->setGeometry(0, 0, OwnArea()->width(), 76);
    // Beside the buttons, where the dialog has room.
    CsvNote = new QLabel(QStringLiteral("В файле CSV разделитель всегда «;»"), this);
    CsvNote->setObjectName(QStringLiteral("CsvNote"));
    CsvNote->setGeometry(10, height() - 33, width() - 194, 25);
    CsvNote->hide();
    ResetOwnControls();
    TargetChanged();
}

TTextExportForm::~TTextExportForm()
{
    // A form created later may have taken the pointer over; it then stays registered.
    if (TextExportForm == this)
        TextExportForm = nullptr;
}

int TTextExportForm::SeparatorKind() const
{
    if (Space->isChecked())
        return 1;
    if (Tab->isChecked())
        return 2;
    // Also the answer when no button is checked.
    return 3;
}

void TTextExportForm::SeparatorTypeClick() { Separator->setEnabled(Symbol->isChecked()); }

// The dot takes part in the comparison but the case of ASCII letters does not, so LIST.CSV counts
// as CSV.
bool TTextExportForm::CsvTarget() const { return LowerAsciiLetters(FileExtension(TargetName())) == CsvExtension; }

void TTextExportForm::TargetChanged()
{
    // The group keeps its choice for the next text file.
    if (!SeparatorType || !CsvNote)
        return;
    const bool csv = CsvTarget();
    SeparatorType->setEnabled(!csv);
    CsvNote->setVisible(csv);
}

bool TTextExportForm::OwnSettingsRefused()
{
    // True refuses the export. Only a target other than CSV, with Symbol chosen and an empty
    // field, gets past this test; a single blank is accepted, since the text is not trimmed.
    if (CsvTarget() || !Symbol->isChecked() || !Separator->text().isEmpty())
        return false;
    MessageBoxes::show(QStringLiteral("Не указан символ или строка для разделения колонок"),
                       QStringLiteral("Экспорт таблицы"), MsgIcon::Warning);
    return true;
}

void TTextExportForm::ResetOwnControls()
{
    Separator->setText(DefaultSeparator);
    Tab->setChecked(true);
    // setChecked emits no clicked signal, so SeparatorTypeClick does not run here and the field
    // has to be disabled directly.
    Separator->setEnabled(false);
}

DocbridgeConverters::Result TTextExportForm::Export(DocbridgeLibrary &library, const QString &fileName,
                                                    const DocbridgeConverters::Columns &columns)
{
    return DocbridgeConverters::ExportTextTable(library, fileName, SeparatorKind(), Separator->text(), columns,
                                                Table());
}
