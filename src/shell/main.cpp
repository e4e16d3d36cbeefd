// The varnel program.
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "shell/Startup.h"
#include "shell/Translations.h"

#include <QApplication>
#include <cstdio>
#include <exception>

namespace {

// An error that no handler of its own caught reaches the general error box:
// the application title as caption and the error's text.
class VarnelApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &error) {
            MessageBoxes::generalError(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            MessageBoxes::generalError(QStringLiteral("Неизвестная ошибка"));
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // --help and --version answer on the console, without a window or a display.
    QStringList console;
    for (int i = 1; i < argc; ++i)
        console.append(QString::fromLocal8Bit(argv[i]));
    if (const auto answer = ConsoleAnswer(console)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    UseRussianLocale();
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    VarnelApplication app(argc, argv);
    Fonts::registerProgramFonts();
    LoadQtTranslations();
    QStringList parameters = QApplication::arguments();
    parameters.removeFirst();
    SetCommandLineParameters(parameters);
    RunVarnel();
    return 0;
}
