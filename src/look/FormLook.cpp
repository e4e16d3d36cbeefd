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
#include <functional>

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

// The images of ImageList1 are squares of this many pixels.
constexpr int ImageSize = 16;

const char *const HintProperty = "varnelHint";

// A PNG of the program's resources, read by the PNG reader alone, so that
// no image plugin is loaded to be asked whether it reads the file.
QImage ReadResourcePng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    reader.read(&image);
    return image;
}

// The 16 x 16 images of ImageList1, one below the other in the order of
// TImageIndex, in one file (see icons/README): read once, as one image.
const QImage &ImageStrip()
{
    static const QImage strip = ReadResourcePng(QStringLiteral(":/icons/strip.png"));
    return strip;
}

// One of the program's images, read the first time it is drawn or asked
// about: most menu images are never drawn in a run, and the windows' own
// images only where the window system shows them. The images are part of
// the program, so an image not read yet is there.
class LazyIconEngine : public QIconEngine
{
public:
    explicit LazyIconEngine(std::function<QImage()> read) : m_read(std::move(read)) {}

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
    bool isNull() override { return m_read ? false : m_icon.isNull(); }
    QString key() const override { return QStringLiteral("VarnelImage"); }
    QIconEngine *clone() const override
    {
        auto *copy = new LazyIconEngine(m_read);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    const QIcon &icon()
    {
        if (m_read) {
            const QImage image = m_read();
            m_read = nullptr;
            if (!image.isNull())
                m_icon = QIcon(QPixmap::fromImage(image));
        }
        return m_icon;
    }

    std::function<QImage()> m_read;
    QIcon m_icon;
};

QIcon LazyIcon(std::function<QImage()> read) { return QIcon(new LazyIconEngine(std::move(read))); }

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
        images[index] = LazyIcon([index] { return ImageStrip().copy(0, ImageSize * index, ImageSize, ImageSize); });
    }
    return images[index];
}

QIcon ApplicationIcon()
{
    InitVarnelResources();
    static QIcon icon = LazyIcon([] { return ReadResourcePng(QStringLiteral(":/icons/varnel.png")); });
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
    form->move((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
}
