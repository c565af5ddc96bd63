#pragma once

#include "platform/Texts.h"
#include "session/SessionView.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace testing_support {

// The window's controls as a plain record. Every write is also appended to
// an event log, which a test may share with FakePlatform and FakeBrowser to
// check the order of everything a handler does.
class FakeSessionView final : public session::SessionView {
    QStringList m_ownEvents;  // the log when no shared one is given

public:
    FakeSessionView()
        : FakeSessionView(m_ownEvents)
    {
    }
    explicit FakeSessionView(QStringList& sharedEvents)
        : events(sharedEvents)
    {
    }

    QString command1Caption() const override { return caption; }
    void setCommand1Caption(const QString& text) override
    {
        caption = text;
        events.append(QStringLiteral("caption:") + text);
    }
    bool command1Enabled() const override { return command1IsEnabled; }
    void setCommand1Enabled(bool enabled) override
    {
        if (command1EnableFails)
            throw std::runtime_error("Command1 cannot be changed");
        command1IsEnabled = enabled;
        events.append(QStringLiteral("command1Enabled:") + QString::number(enabled));
    }

    QString text1() const override { return account; }
    void setText1(const QString& text) override
    {
        account = text;
        events.append(QStringLiteral("text1:") + text);
    }
    void setText1Enabled(bool enabled) override { text1IsEnabled = enabled; }

    // The password never enters the event log.
    QString text2() const override { return password; }
    void setText2(const QString& text) override
    {
        password = text;
        events.append(QStringLiteral("text2:") + (text.isEmpty() ? QString() : QStringLiteral("<set>")));
    }
    void setText2Enabled(bool enabled) override { text2IsEnabled = enabled; }

    // Like the real box, a disabled Text1 cannot take the focus.
    void focusText1() override
    {
        if (!text1IsEnabled)
            throw std::runtime_error("Text1 is disabled and cannot take the focus");
        ++text1Focused;
        events.append(QStringLiteral("focusText1"));
    }

    void setLabel3(const QString& status) override
    {
        label3 = status;
        events.append(QStringLiteral("label3:") + status);
    }
    void setLabel5(const QString& runTime) override { label5 = runTime; }

    void appendToList1(const QString& entry) override
    {
        list1.append(entry);
        events.append(QStringLiteral("list1:") + entry);
    }

    // Design values of the window at start-up.
    QString caption = texts::LoggedOut;
    bool command1IsEnabled = false;
    QString account;
    QString password;
    bool text1IsEnabled = true;
    bool text2IsEnabled = true;
    QString label3 = texts::StatusNotLoggedIn;
    QString label5 = texts::Label5Design;
    QStringList list1;
    int text1Focused = 0;  // successful focus moves

    bool command1EnableFails = false;  // setCommand1Enabled throws

    QStringList& events;
};

}  // namespace testing_support
