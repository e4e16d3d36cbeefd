// The start-up baseline: a minimal Qt Widgets program that shows one empty
// window and ends once it is idle.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(794, 592);
    window.show();
    QCoreApplication::processEvents();
    return window.isVisible() ? 0 : 1;
}
