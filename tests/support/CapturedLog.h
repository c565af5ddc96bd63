#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

namespace testing_support {

// Collects every log line ("category: message") written while it lives,
// debug level included, and restores the previous handler afterwards.
// Other threads may log too. One capture at a time.
class CapturedLog {
public:
    CapturedLog()
    {
        s_current = this;
        QLoggingCategory::setFilterRules(QStringLiteral("quellon.*=true"));
        m_previous = qInstallMessageHandler(&CapturedLog::record);
    }
    ~CapturedLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    QStringList lines() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // The lines that contain the text.
    QStringList linesWith(const QString& text) const { return lines().filter(text); }
    // The level of each line, in the same order.
    QList<QtMsgType> types() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_types;
    }

    // Whether any line holds the text.
    bool contains(const QString& text) const { return !linesWith(text).isEmpty(); }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (CapturedLog* log = s_current) {
            const QMutexLocker lock(&log->m_mutex);
            log->m_lines.append(QString::fromLatin1(context.category ? context.category : "default")
                                + QLatin1String(": ") + message);
            log->m_types.append(type);
        }
    }

    static inline CapturedLog* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
    QList<QtMsgType> m_types;
};

}  // namespace testing_support
