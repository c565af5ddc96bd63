#pragma once

#include "platform/Platform.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace testing_support {

// Thrown by FakePlatform::endNow so that a handler stops where the real
// program would have ended. Not a std::exception: no failure guard catches it.
struct ProgramEnded {
    int status;
};

// The platform for tests: records every call, answers message boxes from a
// queue (OK when the queue is empty), advances a fake clock instead of sleeping.
class FakePlatform final : public platform::Platform {
public:
    struct MessageBoxCall {
        QString text;
        QString title;
        platform::MessageButtons buttons;
    };

    // Answers for the next message boxes, in order.
    void queueAnswer(int answer) { answers.push_back(answer); }

    int messageBox(const QString& text, const QString& title, platform::MessageButtons buttons) override
    {
        messageBoxes.push_back({text, title, buttons});
        events.append(QStringLiteral("messageBox:") + title);
        if (answers.empty())
            return platform::MessageBoxOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void sleep(int milliseconds) override
    {
        sleeps.push_back(milliseconds);
        events.append(QStringLiteral("sleep:") + QString::number(milliseconds));
        clock += milliseconds / 1000.0;
        if (duringSleep)
            duringSleep(milliseconds);
    }

    bool openInSystemBrowser(const QString& url) override
    {
        openedUrls.append(url);
        events.append(QStringLiteral("open:") + url);
        return browserStarts;
    }

    void endNow(int status) override
    {
        endStatus = status;
        events.append(QStringLiteral("end:") + QString::number(status));
        if (endThrows)
            throw ProgramEnded{status};
    }

    void processEvents(int maxWaitMilliseconds) override
    {
        ++processEventsCalls;
        clock += maxWaitMilliseconds / 1000.0;
        if (duringProcessEvents)
            duringProcessEvents();
    }

    double nowSeconds() override { return clock; }

    std::deque<int> answers;
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<int> sleeps;
    QStringList openedUrls;
    QStringList events;  // every call in order, for tests that check order
    int endStatus = -1;  // -1 while the program has not ended
    int processEventsCalls = 0;
    double clock = 1000.0;
    bool browserStarts = true;  // what openInSystemBrowser reports
    // Off for code the event loop runs, which no exception may cross: endNow
    // then records the end and returns.
    bool endThrows = true;
    std::function<void(int)> duringSleep;       // optional hook, e.g. to pump a real server
    std::function<void()> duringProcessEvents;  // optional hook
};

}  // namespace testing_support
