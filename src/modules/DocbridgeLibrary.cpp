#include "modules/DocbridgeLibrary.h"

#include "platform/Cp1251.h"
#include "varnel_abi.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> &ownerWindow()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

DocbridgeLibrary::DocbridgeLibrary()
    : m_module(libraryName())
{
}

void DocbridgeLibrary::SetNameProcess(const QString &title)
{
    if (auto fn = m_module.resolve<SetNameProcessFn>("SetNameProcess")) {
        const QByteArray bytes = Cp1251::encode(title);
        fn(bytes.constData(), int32_t(bytes.size()), applicationWindow());
    }
}

void DocbridgeLibrary::NextProc(const QString &stage)
{
    if (auto fn = m_module.resolve<NextProcFn>("NextProc")) {
        const QByteArray bytes = Cp1251::encode(stage);
        fn(bytes.constData(), int32_t(bytes.size()));
    }
}

void DocbridgeLibrary::SetProcessValue(int steps)
{
    if (auto fn = m_module.resolve<SetProcessValueFn>("SetProcessValue"))
        fn(int32_t(steps));
    m_step = m_module.resolve<StepFn>("Step");
}

void DocbridgeLibrary::Step()
{
    if (m_step)
        m_step();
}

void DocbridgeLibrary::Finish()
{
    if (auto fn = m_module.resolve<FinishFn>("Finish"))
        fn();
    m_step = nullptr;
}

std::unique_ptr<ProgressWindow> DocbridgeLibrary::openProgress()
{
    auto library = std::make_unique<DocbridgeLibrary>();
    if (!library->isLoaded())
        return nullptr;
    return library;
}

void DocbridgeLibrary::setApplicationWindow(QWidget *window) { ownerWindow() = window; }

QWidget *DocbridgeLibrary::applicationWindow() { return ownerWindow(); }
