#pragma once

#include <QString>

namespace check {

// One thing a check found: whether the forum matches the profile there, the
// configuration key that governs it, and what the page showed.
struct Finding {
    bool ok = false;
    QString key;     // "welcome-phrases"
    QString detail;  // for a failure, what the page had instead

    // "ok welcome-phrases: …" or "fail welcome-phrases: …", what is printed.
    QString line() const
    {
        return (ok ? QStringLiteral("ok ") : QStringLiteral("fail ")) + key + QStringLiteral(": ") + detail;
    }
};

}  // namespace check
