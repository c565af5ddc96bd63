#include "platform/TrayIconData.h"

#include "platform/Tray.h"

#include <algorithm>

namespace platform {

TrayIconData TrayIconData::forWindow(WId window, const QIcon& icon, const QString& tip)
{
    TrayIconData record;
    record.uID = 1;
    record.cbSize = RecordSize;
    record.hWnd = window;
    record.uFlags = HasMessage | HasIcon | HasTip;
    record.uCallbackMessage = TrayMouseMove;
    record.hIcon = icon;
    // The last place is kept for the NUL, so the tip always ends inside the field.
    const int kept = std::min<int>(tip.size(), TipLength - 1);
    record.szTip.fill(u' ');
    for (int i = 0; i < kept; ++i)
        record.szTip[static_cast<std::size_t>(i)] = tip.at(i).unicode();
    record.szTip[static_cast<std::size_t>(kept)] = u'\0';
    return record;
}

QString TrayIconData::tipText() const
{
    const auto end = std::find(szTip.begin(), szTip.end(), u'\0');
    return QString::fromUtf16(szTip.data(), end - szTip.begin());
}

}  // namespace platform
