#pragma once

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

// The test seam every dialog service of the platform layer shares, in the
// manner of a "set next answer" seam: in test mode no dialog is shown; each
// dialog is logged and takes the next queued answer. A dialog without a
// queued answer is reported as unexpected (a test fails at once) and gets
// the service's cancel answer.
//
// Shown describes one dialog as it was asked for; Answer is what a user
// would have given back.
namespace Seams {

// Where dialogs nobody expected are reported when their service has no
// handler of its own: a one-line description of the dialog.
using UnexpectedReporter = std::function<void(const QString &description)>;
void setUnexpectedReporter(UnexpectedReporter reporter);
void reportUnexpected(const QString &description);

} // namespace Seams

template<typename Shown, typename Answer>
class DialogSeam
{
public:
    using Describe = QString (*)(const Shown &shown);

    explicit DialogSeam(Describe describe)
        : m_describe(describe)
    {
    }

    bool testMode() const { return m_testMode; }
    // Switching either way forgets queued answers and the log.
    void setTestMode(bool on)
    {
        m_testMode = on;
        m_answers.clear();
        m_log.clear();
    }

    void enqueue(Answer answer) { m_answers.push_back(std::move(answer)); }
    int pending() const { return int(m_answers.size()); }

    QList<Shown> takeLog()
    {
        QList<Shown> taken;
        taken.swap(m_log);
        return taken;
    }

    // A handler of this service's own replaces the shared reporter.
    void setUnexpectedHandler(std::function<void(const Shown &)> handler) { m_unexpected = std::move(handler); }

    // Logs a dialog that answers itself (a box with one button).
    void record(const Shown &shown) { m_log.append(shown); }

    // Logs the dialog and takes its queued answer; none queued: reported as
    // unexpected, and no answer.
    std::optional<Answer> take(const Shown &shown)
    {
        m_log.append(shown);
        if (m_answers.empty()) {
            if (m_unexpected)
                m_unexpected(shown);
            else
                Seams::reportUnexpected(m_describe(shown));
            return std::nullopt;
        }
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }

private:
    Describe m_describe;
    bool m_testMode = false;
    std::deque<Answer> m_answers;
    QList<Shown> m_log;
    std::function<void(const Shown &)> m_unexpected;
};
