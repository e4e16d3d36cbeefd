#include "look/FormLook.h"

#include "look/Hints.h"
#include "platform/SystemInfo.h"

#include <QAction>
#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <array>

// The program's images live in the core library's resources; a static
// library needs them registered by name.
static void InitVarnelResources()
{
    static bool done = false;
    if (!done) {
        // The macro declares a function, so it must be used outside any namespace.
        Q_INIT_RESOURCE(varnel);
        done = true;
    }
}

namespace {

constexpr std::array<const char *, ImageCount> ImageFiles = {
    "new", "open", "save", "saveas", "fileprops", "exit", "find", "sort-incr", "sort-decr", "sort",
    "word", "excel", "text", "html", "import", "print", "print-record", "clear", "add", "edit",
    "delete", "cut", "copy", "paste", "buffer", "view", "down", "up", "settings", "tools", "help",
    "about", "undo", "redo"};

const char *const HintProperty = "varnelHint";

// One of the program's images, read from the resources the first time it is
// drawn or asked about: most menu images are never drawn in a run, and the
// windows' own images only where the window system shows them. It is read
// as PNG alone, so that no image plugin is loaded to be asked whether it
// reads the file.
class ResourceIconEngine : public QIconEngine
{
public:
    explicit ResourceIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("VarnelResource"); }
    QIconEngine *clone() const override
    {
        auto *copy = new ResourceIconEngine(m_path);
        copy->m_icon = m_icon;
        copy->m_read = m_read;
        return copy;
    }

private:
    const QIcon &icon()
    {
        if (!m_read) {
            m_read = true;
            QImageReader reader(m_path, "png");
            reader.setAutoDetectImageFormat(false);
            QImage image;
            if (reader.read(&image))
                m_icon = QIcon(QPixmap::fromImage(std::move(image)));
        }
        return m_icon;
    }

    QString m_path;
    QIcon m_icon;
    bool m_read = false;
};

QIcon ResourceIcon(const QString &path) { return QIcon(new ResourceIconEngine(path)); }

// Both properties are written each time, so a plain hint set after a whole one clears the flag.
void storeHint(QObject *object, const QString &hint, bool whole)
{
    object->setProperty(HintProperty, hint);
    object->setProperty(WholeHintProperty, whole);
}

} // namespace

QIcon ImageList1(int index)
{
    InitVarnelResources();
    static std::array<QIcon, ImageCount> images;
    static std::array<bool, ImageCount> made{};
    if (index < 0 || index >= ImageCount)
        return QIcon();
    if (!made[index]) {
        made[index] = true;
        images[index] = ResourceIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(ImageFiles[index])));
    }
    return images[index];
}

QIcon ApplicationIcon()
{
    InitVarnelResources();
    static QIcon icon = ResourceIcon(QStringLiteral(":/icons/varnel.png"));
    return icon;
}

void SetHint(QWidget *widget, const QString &hint)
{
    storeHint(widget, hint, false);
    widget->setToolTip(hint);
}

void SetHint(QAction *action, const QString &hint)
{
    storeHint(action, hint, false);
    action->setToolTip(hint);
}

void SetWholeHint(QWidget *widget, const QString &hint)
{
    storeHint(widget, hint, true);
    widget->setToolTip(hint);
}

void SetWholeHint(QAction *action, const QString &hint)
{
    storeHint(action, hint, true);
    action->setToolTip(hint);
}

QString HintOf(const QObject *object)
{
    return object ? object->property(HintProperty).toString() : QString();
}

QString ShortHintOf(const QObject *object)
{
    const QString hint = HintOf(object);
    return IsWholeHint(object) ? hint : ShortHint(hint);
}

QString LongHintOf(const QObject *object)
{
    const QString hint = HintOf(object);
    return IsWholeHint(object) ? hint : LongHint(hint);
}

QString LiteralAmpersands(const QString &text)
{
    // Apply this once, at display: "A & B" becomes "A && B", and a second pass would double it
    // again.
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&&"));
    return out;
}

QColor MoneyGreen() { return QColor(192, 220, 192); }
QColor FormTextColour() { return QColor(0, 83, 208); }

QFont FormFont()
{
    QFont font(QStringLiteral("Tahoma"));
    // A pixel size keeps the text the same height whatever the screen's DPI, unlike a point size.
    font.setPixelSize(11);
    return font;
}

void ApplyFormLook(QWidget *form)
{
    form->setFont(FormFont());
    QPalette palette = form->palette();
    // No group is named here, so disabled forms get the background too.
    palette.setColor(QPalette::Window, MoneyGreen());
    // Texts of enabled controls only: a disabled control keeps the style's
    // grey, so its state shows.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, FormTextColour());
    }
    form->setPalette(palette);
    form->setAutoFillBackground(true);
}

int FormMenuBarHeight()
{
    // Measured once for each application object, on a bar of its own.
    const char *const property = "varnelFormMenuBarHeight";
    const QVariant known = qApp ? qApp->property(property) : QVariant();
    if (known.isValid())
        return known.toInt();
    QWidget form;
    ApplyFormLook(&form);
    QMenuBar bar(&form);
    bar.addMenu(QStringLiteral("Правка"));
    const int height = bar.sizeHint().height();
    if (qApp)
        qApp->setProperty(property, height);
    return height;
}

void CentreOnScreen(QWidget *form)
{
    const QSize screen = SystemInfo::screenSize();
    const QSize outer = form->frameGeometry().size();
    // Halves are whole pixels: a 400 x 300 frame on a 1024 x 768 screen goes to (312, 234).
    form->move((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
}
