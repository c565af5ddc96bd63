#pragma once

#include <QString>

namespace session {

// The controls of the main window that the session handlers read and write.
// The window implements it with real widgets; tests with a plain record.
class SessionView {
public:
    virtual ~SessionView() = default;

    // Command1: its caption is the session state.
    virtual QString command1Caption() const = 0;
    virtual void setCommand1Caption(const QString& caption) = 0;
    virtual bool command1Enabled() const = 0;
    virtual void setCommand1Enabled(bool enabled) = 0;

    // Text1 (account name) and Text2 (password).
    virtual QString text1() const = 0;
    virtual void setText1(const QString& text) = 0;
    virtual void setText1Enabled(bool enabled) = 0;
    virtual QString text2() const = 0;
    virtual void setText2(const QString& text) = 0;
    virtual void setText2Enabled(bool enabled) = 0;

    // Gives Text1 the keyboard focus; throws std::runtime_error when it
    // cannot take it (for instance while disabled).
    virtual void focusText1() = 0;

    virtual void setLabel3(const QString& status) = 0;   // status text
    virtual void setLabel5(const QString& runTime) = 0;  // run-time display

    // Appends an entry to the hidden list List1.
    virtual void appendToList1(const QString& entry) = 0;
};

}  // namespace session
