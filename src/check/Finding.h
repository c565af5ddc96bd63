#pragma once

#include <QString>
#include <QStringList>

namespace check {

// One thing a check found: whether the forum matches the profile there, the
// configuration key that governs it, what the page showed, and the parts of
// the page that matter, quoted beneath it. A finding that could not be
// checked says why.
struct Finding {
    enum class Result { Ok, Fail, NotChecked };

    Result result = Result::Fail;
    QString key;         // "welcome-phrases"
    QString detail;      // for a failure, what the page had instead
    QStringList quotes;  // one line each: a page's forms, its candidate links

    bool holds() const { return result == Result::Ok; }

    // "ok welcome-phrases: …", "fail welcome-phrases: …" or "skip
    // welcome-phrases: …", then each quote indented on a line of its own:
    // what is printed.
    QString text() const
    {
        static const QString words[] = {QStringLiteral("ok "), QStringLiteral("fail "), QStringLiteral("skip ")};
        QString printed = words[static_cast<int>(result)] + key + QStringLiteral(": ") + detail;
        for (const QString& quote : quotes)
            printed += QStringLiteral("\n    ") + quote;
        return printed;
    }
};

}  // namespace check
