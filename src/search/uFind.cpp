#include "search/uFind.h"

#include "modules/FieldcheckLibrary.h"
#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "look/XPGroupBox.h"
#include "look/XPLabel.h"
#include "messages/ModuleMissing.h"
#include "platform/FileDialogs.h"
#include "platform/Modal.h"
#include "platform/RecordInput.h"
#include "platform/SystemInfo.h"
#include "search/uResults.h"
#include "store/RecordTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

TFindForm *FindForm = nullptr;

namespace {

const QColor FrameColour(157, 185, 235);
// Pairs of caption and pattern, divided by "|"; both file dialogs of this form use them.
const QString TextFilter = QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");

// Names, places and hints a control and returns it with its own type, so that creation and setup
// fit into one assignment. The control already has its parent, which owns it; without a hint text
// SetHint is not called.
template<typename T>
T *Control(T *control, const char *name, const QRect &at, const QString &hint = QString())
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(at);
    if (!hint.isEmpty())
        SetHint(control, hint);
    return control;
}

QRadioButton *Radio(QWidget *parent, const char *name, const QString &caption, const QRect &at, const QString &hint)
{
    return Control(new QRadioButton(caption, parent), name, at, hint);
}

// Takes only a point, because the label sizes itself to its caption.
QLabel *Label(QWidget *parent, const char *name, const QString &caption, const QPoint &at)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    return label;
}

TXPGroupBox *XPGroup(QWidget *parent, const char *name, const QString &caption, const QRect &at, const QString &hint)
{
    auto *group = Control(new TXPGroupBox(parent), name, at, hint);
    group->SetCaption(caption);
    group->SetBorderColor(FrameColour);
    group->SetFontColor(FormTextColour());
    return group;
}

// Search edits start disabled; btnNextClick enables those that the chosen mode reads.
QLineEdit *Edit(QWidget *parent, const char *name, const QRect &at, const QString &hint)
{
    auto *edit = Control(new QLineEdit(parent), name, at, hint);
    SetRecordTextInput(edit);
    edit->setEnabled(false);
    return edit;
}

} // namespace

TFindForm::TFindForm(QWidget *parent)
    : TFormDialog(parent)
{
    FindForm = this;
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(QStringLiteral("Поиск записи"));
    m_menuHeight = FormMenuBarHeight();
    SetClientHeight(ShortHeight);
    CentreOnScreen(this);
    EnableDialogDrag(this);
}

void TFindForm::BuildParts()
{
    // ---- menus ----
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N3 = MainMenu1->addMenu(QStringLiteral("Правка"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = N3->addAction(ImageList1(imgFind), QStringLiteral("Поиск"));
    N4->setObjectName(QStringLiteral("N4"));
    SetHint(N4, QStringLiteral("Начать поиск записи"));
    N4->setEnabled(false);
    connect(N4, &QAction::triggered, this, &TFindForm::btnFindClick);
    N5 = N3->addMenu(QStringLiteral("Список"));
    N5->setObjectName(QStringLiteral("N5"));
    N7 = N5->addAction(ImageList1(imgClear), QStringLiteral("Удалить"));
    N7->setObjectName(QStringLiteral("N7"));
    SetHint(N7, QStringLiteral("Очистка отчета поиска"));
    connect(N7, &QAction::triggered, this, &TFindForm::N1Click);
    N8 = N5->addAction(ImageList1(imgSave), QStringLiteral("Сохранить"));
    N8->setObjectName(QStringLiteral("N8"));
    SetHint(N8, QStringLiteral("Сохранение отчета поиска в файл"));
    connect(N8, &QAction::triggered, this, &TFindForm::N2Click);
    N6 = N3->addAction(ImageList1(imgExit), QStringLiteral("Выход"));
    N6->setObjectName(QStringLiteral("N6"));
    SetHint(N6, QStringLiteral("Закрыть окно"));
    connect(N6, &QAction::triggered, this, &TFindForm::N6Click);
    m_menuHeight = MainMenu1->sizeHint().height();
    const int top = m_menuHeight;

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(ImageList1(imgClear), QStringLiteral("Очистить список"));
    N1->setObjectName(QStringLiteral("N1"));
    SetHint(N1, QStringLiteral("Очистка отчета о поиске"));
    connect(N1, &QAction::triggered, this, &TFindForm::N1Click);
    N2 = PopupMenu1->addAction(ImageList1(imgSave), QStringLiteral("Сохранить в файл"));
    N2->setObjectName(QStringLiteral("N2"));
    SetHint(N2, QStringLiteral("Сохранение отчета в файл"));
    connect(N2, &QAction::triggered, this, &TFindForm::N2Click);

    // ---- search options ----
    GroupBox1 = Control(new QGroupBox(QStringLiteral(" Опции поиска: "), this), "GroupBox1", QRect(8, top + 2, 260, 268),
                        QStringLiteral("Опции поиска"));
    XPGroupBox1 = XPGroup(GroupBox1, "XPGroupBox1", QStringLiteral(" Способ задания выражения: "), QRect(8, 16, 244, 76),
                          QStringLiteral("Способ задания выражения"));
    Case1 = Radio(XPGroupBox1, "Case1", QStringLiteral("Диапазон:"), QRect(12, 18, 200, 17), QStringLiteral("Задан диапазон"));
    Case2 = Radio(XPGroupBox1, "Case2", QStringLiteral("Точно:"), QRect(12, 36, 200, 17), QStringLiteral("Задана строка"));
    Case3 = Radio(XPGroupBox1, "Case3", QStringLiteral("Включение:"), QRect(12, 54, 200, 17),
                  QStringLiteral("Задано включение подстроки"));
    Case2->setChecked(true);
    Registers = Control(new QCheckBox(QStringLiteral("Учитывать регистр символов"), GroupBox1), "Registers",
                        QRect(10, 98, 240, 17), QStringLiteral("Учитывается регистр символов"));
    Label1 = Label(GroupBox1, "Label1", QStringLiteral("Направление поиска:"), QPoint(10, 122));
    FindBy = Control(new QComboBox(GroupBox1), "FindBy", QRect(130, 118, 122, 21),
                     QStringLiteral("Направление поиска: по какой колонке?"));
    FindBy->addItems({QStringLiteral("Ф.И.О."), QStringLiteral("Адрес"), QStringLiteral("Телефон"), QStringLiteral("Примечание")});
    FindBy->setCurrentIndex(0);
    Label1->setBuddy(FindBy);

    XPGroupBox2 = XPGroup(GroupBox1, "XPGroupBox2", QStringLiteral(" Вывод результатов: "), QRect(8, 146, 244, 86),
                          QStringLiteral("Вывод результатов"));
    Out1 = Radio(XPGroupBox2, "Out1", QStringLiteral("В отдельное окно"), QRect(12, 16, 200, 17),
                 QStringLiteral("Создать отдельное окно с таблицей"));
    Out2 = Radio(XPGroupBox2, "Out2", QStringLiteral("Ниже в список"), QRect(12, 34, 200, 17), QStringLiteral("Ниже в список"));
    Out3 = Radio(XPGroupBox2, "Out3", QStringLiteral("В текстовый файл:"), QRect(12, 52, 130, 17),
                 QStringLiteral("В текстовый файл"));
    Out1->setChecked(true);
    SelectFileName = Control(new QPushButton(QStringLiteral("..."), XPGroupBox2), "SelectFileName", QRect(146, 50, 25, 21),
                             QStringLiteral("Выбор файла"));
    SelectFileName->setAutoDefault(false);
    connect(SelectFileName, &QPushButton::clicked, this, &TFindForm::SelectFileNameClick);
    XPLabel1 = new TXPLabel(XPGroupBox2);
    XPLabel1->setObjectName(QStringLiteral("XPLabel1"));
    // A file name is shown as it stands, "&" included.
    XPLabel1->SetShowAccelChar(false);
    XPLabel1->SetForegroundColor(QColor(16, 28, 136));
    XPLabel1->SetBackgroundColor(QColor(166, 202, 240));
    XPLabel1->SetCaption(QString());
    XPLabel1->move(12, 70);

    btnNext = Control(new QPushButton(QStringLiteral("Д А Л Е Е    > >"), GroupBox1), "btnNext", QRect(8, 238, 244, 25));
    // Pressed, it stays down until the next opening.
    btnNext->setCheckable(true);
    btnNext->setAutoDefault(false);
    connect(btnNext, &QPushButton::clicked, this, &TFindForm::btnNextClick);

    // ---- search data ----
    GroupBox2 = Control(new QGroupBox(QStringLiteral(" Данные для поиска: "), this), "GroupBox2",
                        QRect(276, top + 2, 253, 214), QStringLiteral("Данные для поиска"));
    Label2 = Label(GroupBox2, "Label2", QStringLiteral("Диапазон:"), QPoint(10, 18));
    Label3 = Label(GroupBox2, "Label3", QStringLiteral("с:"), QPoint(10, 42));
    Sfrom = Edit(GroupBox2, "Sfrom", QRect(32, 38, 211, 21), QStringLiteral("Начало диапазона"));
    Label4 = Label(GroupBox2, "Label4", QStringLiteral("по:"), QPoint(10, 68));
    Sto = Edit(GroupBox2, "Sto", QRect(32, 64, 211, 21), QStringLiteral("Конец диапазона"));
    Label3->setBuddy(Sfrom);
    Label4->setBuddy(Sto);
    Bevel1 = Control(new QFrame(GroupBox2), "Bevel1", QRect(10, 98, 233, 2));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label5 = Label(GroupBox2, "Label5", QStringLiteral("Точно или Включение:"), QPoint(10, 110));
    Sinclude = Edit(GroupBox2, "Sinclude", QRect(10, 128, 233, 21), QStringLiteral("Строка (Подстрока, если включение)"));
    Label5->setBuddy(Sinclude);

    btnFind = Control(new QPushButton(ImageList1(imgFind), QStringLiteral("Начать поиск"), this), "btnFind",
                      QRect(276, top + 224, 253, 42), QStringLiteral("Начать поиск в таблице"));
    btnFind->setDefault(true);
    btnFind->setEnabled(false);
    connect(btnFind, &QPushButton::clicked, this, &TFindForm::btnFindClick);

    // ---- the list of hit lines, below the short form ----
    Label6 = Label(this, "Label6", QStringLiteral("Результаты поиска:"), QPoint(8, top + 272));
    Results = Control(new QListWidget(this), "Results", QRect(8, top + 288, 521, 193), QStringLiteral("Результаты поиска"));
    Results->setSelectionMode(QAbstractItemView::SingleSelection);
    Results->setUniformItemSizes(true);
    Results->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Results, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Results->viewport()->mapToGlobal(at)); });
    connect(Results, &QListWidget::itemDoubleClicked, this, &TFindForm::ResultsDblClick);

    SetClientHeight(ShortHeight);
    MainMenu1->setGeometry(0, 0, width(), top);

    m_painter = AttachFormMenuBar(this, MainMenu1, {u"Правка"});
    Attach(MenuPainter, PopupMenu1);

    // Creation: an empty list.
    Results->clear();
}

TFindForm::~TFindForm()
{
    StopBuilding();
    // The menus go before their painter.
    delete MainMenu1;
    MainMenu1 = nullptr;
    if (FindForm == this)
        FindForm = nullptr;
}

// The inverse of SetClientHeight: with a menu bar 20 high, a client height of 273 makes the form
// 293 high.
int TFindForm::ClientHeight() const { return height() - m_menuHeight; }

void TFindForm::SetClientHeight(int height) { setFixedSize(ClientWidth, m_menuHeight + height); }

QStringList TFindForm::Lines() const
{
    QStringList lines;
    lines.reserve(Results->count());
    for (int i = 0; i < Results->count(); ++i)
        lines.append(Results->item(i)->text());
    return lines;
}

void TFindForm::Open(int findBy)
{
    if (findBy >= 0 && findBy < FindBy->count())
        FindBy->setCurrentIndex(findBy);
    SetClientHeight(ShortHeight);
    Case2->setChecked(true);
    Out1->setChecked(true);
    Registers->setChecked(false);
    btnNext->setChecked(false);
    for (QLineEdit *edit : {Sfrom.get(), Sto.get(), Sinclude.get()}) {
        edit->clear();
        edit->setEnabled(false);
    }
    btnFind->setEnabled(false);
    N4->setEnabled(false);
    Modal::showModal(this);
}

// The edits follow the mode only when this runs: after choosing another mode the user presses the
// button again. No check is made of what the edits hold.
void TFindForm::btnNextClick()
{
    btnFind->setEnabled(true);
    N4->setEnabled(true);
    const bool range = Case1->isChecked();
    Sfrom->setEnabled(range);
    Sto->setEnabled(range);
    Sinclude->setEnabled(!range);
    // The button is checkable, so a second click would let it up; this holds it down.
    btnNext->setChecked(true);
}

void TFindForm::btnFindClick()
{
    // In each group one button is always on, so when the first two are off it must be the third.
    const TSearchMode mode = Case1->isChecked() ? smRange : Case2->isChecked() ? smExact : smInclude;
    const TResultOutput output = Out1->isChecked() ? roWindow : Out2->isChecked() ? roList : roFile;

    // Resized before the search, so the list is in view when the lines arrive. Any output but the
    // list brings back the short form.
    SetClientHeight(output == roList ? TallHeight : ShortHeight);
    // Centred from top to bottom; the left edge stays.
    const int outerHeight = frameGeometry().height();
    // The outer height includes the window's title bar: on a screen 1080 high, a window of 520
    // goes to 280 from the top.
    move(pos().x(), (SystemInfo::screenSize().height() - outerHeight) / 2);

    // All the edits and the file name are passed whatever the mode; the search reads only those it
    // needs. An empty file name is reported by WriteHitLines, after the search itself.
    FindEntries(*this, mode, output, !Registers->isChecked(), FindBy->currentIndex() + 1, Sfrom->text(), Sto->text(),
                Sinclude->text(), ResultFileName);
}

void TFindForm::SelectFileNameClick()
{
    QString name;
    {
        // The inner block releases the module before the question about replacing the file is
        // shown.
        const FieldcheckLibrary fieldcheck;
        if (!LoadedOrRefused(fieldcheck.module()))
            return;
        const FileDialogResult chosen = FileDialogs::open(QStringLiteral("Выбрать файл для вывода результатов ..."),
                                                          TextFilter, 1, OpenFor::AnyName);
        if (!chosen.accepted)
            return;
        name = chosen.fileName;
        // Any letter case of the extension will do: "hits.Txt" stays as it is, while "hits"
        // becomes "hits.txt" and "hits.doc" becomes "hits.doc.txt". It is added before
        // MayReplaceFile, so the question concerns the final name.
        if (fieldcheck.UpString(name.right(4), true) != QLatin1String(".TXT"))
            name += QStringLiteral(".txt");
    }
    if (!MayReplaceFile(name))
        return;
    // Reached only when all steps succeeded; a cancelled dialog or a refused replacement leaves
    // the earlier file chosen.
    ResultFileName = name;
    XPLabel1->SetCaption(ResultFileName);
    SetWholeHint(XPLabel1, ResultFileName);
}

void TFindForm::ResultsDblClick(QListWidgetItem *item)
{
    if (!item)
        return;
    // A line carries just a row number, so "№17" selects whatever record stands in row 17 now. A
    // number that is no longer a record row, or the 0 of a line without one, is ignored.
    const int row = HitLineRow(item->text());
    if (IsRecordRow(row))
        Table().setRow(row);
}

void TFindForm::N1Click() { Results->clear(); }

void TFindForm::N2Click()
{
    const FileDialogResult chosen = FileDialogs::save(QStringLiteral("Сохранить отчет поиска в файл ..."), TextFilter);
    if (!chosen.accepted || !MayReplaceFile(chosen.fileName))
        return;
    // The name is used as the dialog returned it, with no extension added here. WriteHitLines
    // reports its own failures, so the result is not needed, and the list keeps its lines either
    // way.
    WriteHitLines(chosen.fileName, Lines());
}

void TFindForm::N6Click() { close(); }

void TFindForm::ClearLines() { Results->clear(); }

// Appends to what is there; FindEntries calls ClearLines first, so that hits of two searches do
// not mix.
void TFindForm::AddLines(const QStringList &lines) { Results->addItems(lines); }

void TFindForm::ClearResults()
{
    // The results window is a separate form and may not exist; this and the next two methods then
    // do nothing.
    if (ResultOUT)
        ResultOUT->ClearR();
}

void TFindForm::AddResults(const QList<int> &rows)
{
    if (ResultOUT)
        ResultOUT->AddRows(rows);
}

void TFindForm::ShowResults()
{
    // Runs while FindEntries is still on the stack, so btnFindClick returns only after the results
    // window is closed.
    if (ResultOUT)
        Modal::showModal(ResultOUT);
}
