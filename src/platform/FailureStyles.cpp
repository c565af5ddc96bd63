/*
 * Each function runs the callable inside a try block that catches only std::exception, so anything
 * else thrown passes through. They differ in what follows a catch: a message and the end, a false
 * return, or nothing.
 */
#include "platform/FailureStyles.h"

#include "platform/ExitStatus.h"
#include "platform/Platform.h"
#include "platform/ProgramTitle.h"

#include <exception>

namespace platform {

void runGuarded(Platform& platform, const std::function<void()>& handler)
{
    QString description;
    try {
        handler();
        return;
    } catch (const std::exception& error) {
        description = QString::fromUtf8(error.what());
    }
    // Reached only after a catch, since success returns above.
    platform.messageBox(description, ProgramTitle, MessageButtons::Ok);
    platform.endNow(ExitUnexpectedError);
}

bool leaveOnFailure(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void continueOnFailure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace platform
