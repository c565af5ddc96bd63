#pragma once

#include <QIcon>
#include <QString>
#include <QtGui/qwindowdefs.h>

#include <array>
#include <cstdint>

namespace platform {

// The record that describes the program's notification-area icon; the input
// of the tray layer. It is filled anew every time the window goes into the
// tray and used unchanged when it comes back.
struct TrayIconData {
    // Size of the record as the notification area knows it.
    static constexpr std::uint32_t RecordSize = 88;
    // Which fields carry a value: the callback message, the icon, the tip.
    static constexpr std::uint32_t HasMessage = 1;
    static constexpr std::uint32_t HasIcon = 2;
    static constexpr std::uint32_t HasTip = 4;
    static constexpr int TipLength = 64;

    std::uint32_t recordSize = 0;
    WId window = 0;                     // the window the icon stands for
    std::uint32_t iconNumber = 0;       // the icon's number within that window
    std::uint32_t fields = 0;           // which fields carry a value (HasMessage …)
    std::uint32_t callbackMessage = 0;  // the message that carries the mouse reports
    QIcon icon;
    std::array<char16_t, TipLength> tip{};  // the tip, one NUL, then blanks

    // The record of the icon with the given tip for the window: number 1,
    // mouse reports as mouse-move messages. A tip longer than the field is cut.
    static TrayIconData forWindow(WId window, const QIcon& icon, const QString& tip);

    // The tip as the notification area shows it: up to the first NUL.
    QString tipText() const;
};

}  // namespace platform
