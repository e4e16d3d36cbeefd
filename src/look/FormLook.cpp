#include "look/FormLook.h"

#include "look/Hints.h"
#include "platform/SystemInfo.h"

#include <QAction>
#include <QPalette>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <array>

// The program's images live in the core library's resources; a static
// library needs them registered by name.
static void InitVarnelResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(varnel);
        done = true;
    }
}

namespace {

constexpr std::array<const char *, ImageCount> ImageFiles = {
    "new", "open", "save", "saveas", "fileprops", "exit", "find", "sort-incr", "sort-decr", "sort",
    "word", "excel", "text", "html", "import", "print", "print-record", "clear", "add", "edit",
    "delete", "cut", "copy", "paste", "buffer", "view", "down", "up", "settings", "tools", "help",
    "about"};

const char *const HintProperty = "varnelHint";

void storeHint(QObject *object, const QString &hint, bool whole)
{
    object->setProperty(HintProperty, hint);
    object->setProperty(WholeHintProperty, whole);
}

} // namespace

QImage ReadPng(const QString &resource)
{
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

namespace {

QIcon PngIcon(const QString &resource) { return QIcon(QPixmap::fromImage(ReadPng(resource))); }

// An image of the list, read from the resources the first time something
// draws it or asks for its sizes: the images of menus and hidden windows
// cost nothing at start-up.
class LazyPngIconEngine : public QIconEngine
{
public:
    explicit LazyPngIconEngine(QString resource)
        : m_resource(std::move(resource))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return loaded().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }
    bool isNull() override { return loaded().isNull(); }
    QString key() const override { return QStringLiteral("VarnelLazyPng"); }
    QIconEngine *clone() const override
    {
        auto *copy = new LazyPngIconEngine(m_resource);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    const QIcon &loaded()
    {
        if (m_icon.isNull())
            m_icon = PngIcon(m_resource);
        return m_icon;
    }

    QString m_resource;
    QIcon m_icon;
};

} // namespace

QIcon ImageList1(int index)
{
    InitVarnelResources();
    static std::array<QIcon, ImageCount> images;
    if (index < 0 || index >= ImageCount)
        return QIcon();
    if (images[index].isNull())
        images[index] = QIcon(new LazyPngIconEngine(QStringLiteral(":/icons/%1.png").arg(QLatin1String(ImageFiles[index]))));
    return images[index];
}

QIcon ApplicationIcon()
{
    InitVarnelResources();
    static QIcon icon(PngIcon(QStringLiteral(":/icons/varnel.png")));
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
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&&"));
    return out;
}

QColor MoneyGreen() { return QColor(192, 220, 192); }
QColor FormTextColour() { return QColor(0, 83, 208); }

QFont FormFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

void ApplyFormLook(QWidget *form)
{
    form->setFont(FormFont());
    QPalette palette = form->palette();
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

void CentreOnScreen(QWidget *form)
{
    const QSize screen = SystemInfo::screenSize();
    const QSize outer = form->frameGeometry().size();
    form->move((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
}
