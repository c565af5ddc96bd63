/*
 * Counts the ticks since start-up, shows the whole minutes in Label5, and lets Text1 and Text2 be
 * edited only while Command1's caption reads texts::LoggedOut.
 */
#include "session/RunTime.h"

#include "platform/Texts.h"

#include <limits>

namespace session {

RunTime::RunTime(SessionView& view, int runSeconds)
    : m_view(view)
    , m_runSeconds(runSeconds)
{
}

void RunTime::tick()
{
    // The count stops at its largest value instead of overflowing.
    if (m_runSeconds < std::numeric_limits<int>::max())
        ++m_runSeconds;
    // Integer division drops the part minute: 125 seconds show as 2.
    const int minutes = m_runSeconds / 60;
    m_view.setLabel5(texts::RunTimePrefix + QString::number(minutes) + texts::RunTimeSuffix);

    const bool loggedOut = m_view.command1Caption() == texts::LoggedOut;
    m_view.setText1Enabled(loggedOut);
    m_view.setText2Enabled(loggedOut);
}

}  // namespace session
