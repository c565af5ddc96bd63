#pragma once

#include <QProxyStyle>

namespace app {

// The application's style, except that a password box shows every character
// as "*" (Qt's default mask character is a bullet).
class PasswordMaskStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace app
