/*
 * Turns the process's dumpable flag off with prctl. When the system refuses, it logs a warning
 * with the errno text and how to switch core dumps off.
 */
#include "credentials/UndumpableProcess.h"

#include "credentials/CredentialsLog.h"

#include <sys/prctl.h>

#include <cerrno>
#include <cstring>

namespace credentials {

bool makeProcessUndumpable()
{
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0)
        return true;
    qCWarning(credentialsLog).noquote() << "the process could not be made undumpable:" << std::strerror(errno)
                                        << "- a core dump may hold a password; switch core dumps off (ulimit -c 0, LimitCORE=0)";
    return false;
}

}  // namespace credentials
