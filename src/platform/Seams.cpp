/*
 * Passes one call on to the separate seams, gathers their leftover answers into text, and holds
 * the single reporter that hears of unexpected requests.
 */
#include "platform/Seams.h"

#include "platform/DesktopServices.h"
#include "platform/FileDialogs.h"
#include "platform/FontDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/PrintDialogs.h"
#include "platform/SystemClipboard.h"

namespace {

Seams::UnexpectedReporter &reporter()
{
    static Seams::UnexpectedReporter r;
    return r;
}

} // namespace

void Seams::setUnexpectedReporter(UnexpectedReporter r) { reporter() = std::move(r); }

void Seams::reportUnexpected(const QString &description)
{
    // Without a reporter the description is dropped.
    if (reporter())
        reporter()(description);
}

void Seams::setTestMode(bool on)
{
    MessageBoxes::setTestMode(on);
    FileDialogs::setTestMode(on);
    Modal::setTestMode(on);
    PrintDialogs::setTestMode(on);
    FontDialogs::setTestMode(on);
    SystemClipboard::setTestMode(on);
    DesktopServices::setTestMode(on);
}

// Counts of zero add no line, so an empty list means nothing was left over. The clipboard and
// desktop seams are switched above but not asked here. Call this before setTestMode, which forgets
// the queues.
QStringList Seams::unusedAnswers()
{
    QStringList lines;
    auto add = [&lines](int count, const char *what) {
        if (count > 0)
            lines.append(QStringLiteral("%1 queued %2 left unused").arg(count).arg(QLatin1String(what)));
    };
    add(MessageBoxes::pendingAnswers(), "message answers");
    add(FileDialogs::pendingAnswers(), "file-dialog answers");
    add(Modal::pendingHandlers(), "modal handlers");
    add(PrintDialogs::pendingAnswers(), "print and page set-up answers");
    add(FontDialogs::pendingAnswers(), "font-dialog answers");
    return lines;
}
