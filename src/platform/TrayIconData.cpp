#include "platform/TrayIconData.h"

#include "platform/Tray.h"

#include <algorithm>

namespace platform {

TrayIconData TrayIconData::forWindow(WId window, const QIcon& icon, const QString& tip)
{
    TrayIconData record;
    record.iconNumber = 1;
    record.recordSize = RecordSize;
    record.window = window;
    record.fields = HasMessage | HasIcon | HasTip;
    record.callbackMessage = TrayMouseMove;
    record.icon = icon;
    // The last place is kept for the NUL, so the tip always ends inside the field.
    const int kept = std::min<int>(tip.size(), TipLength - 1);
    record.tip.fill(u' ');
    for (int i = 0; i < kept; ++i)
        record.tip[static_cast<std::size_t>(i)] = tip.at(i).unicode();
    record.tip[static_cast<std::size_t>(kept)] = u'\0';
    return record;
}

QString TrayIconData::tipText() const
{
    const auto end = std::find(tip.begin(), tip.end(), u'\0');
    return QString::fromUtf16(tip.data(), end - tip.begin());
}

}  // namespace platform
