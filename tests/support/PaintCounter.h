#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace testing_support {

// Counts the paints a widget gets, for tests of what comes before or after
// a window is on the screen.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

    int paints = 0;
};

}  // namespace testing_support
