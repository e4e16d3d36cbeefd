/*
 * Folds runs of progress steps into one log line, and runs work under an unprivileged user id.
 */
#include "support/TestHelpers.h"

#include <sys/wait.h>
#include <unistd.h>

void LoggingProgress::Step()
{
    if (!m_log->isEmpty() && m_log->last().startsWith("step "))
        m_log->last() = QStringLiteral("step %1").arg(m_log->last().mid(5).toInt() + 1);
    else
        m_log->append("step 1");
}

bool AsPlainUser(const std::function<bool()> &work)
{
    if (geteuid() != 0)
        return work();
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: after setuid has given up root, setgid would be refused.
        const bool ok = setgid(65534) == 0 && setuid(65534) == 0 && work();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
