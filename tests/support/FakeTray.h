#pragma once

#include "platform/Tray.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace testing_support {

// A notification area for tests: records what was added and removed, shows
// whether an icon is up, and lets the test send the icon's mouse messages,
// read its tooltip, choose from its menu and see the notifications sent.
class FakeTray final : public platform::Tray {
public:
    struct Message {
        QString title;
        QString text;
    };

    bool isAvailable() const override { return available; }

    void add(const platform::TrayIconData& record) override
    {
        added.push_back(record);
        iconShown = true;
    }

    void remove() override
    {
        ++removals;
        iconShown = false;
    }

    void onMouseMessage(std::function<void(int message)> handler) override { m_handler = std::move(handler); }

    void setToolTip(std::function<QString()> toolTip) override { m_toolTip = std::move(toolTip); }

    void setMenu(std::vector<platform::TrayMenuEntry> entries) override { m_menu = std::move(entries); }

    void notify(const QString& title, const QString& text) override { notifications.push_back({title, text}); }

    // Reports a mouse message of the icon, as the desktop would.
    void report(int message)
    {
        if (m_handler)
            m_handler(message);
    }

    // The tooltip the desktop would show now: the record's tip unless a
    // tooltip was set.
    QString toolTip() const
    {
        if (m_toolTip)
            return m_toolTip();
        return added.empty() ? QString() : added.back().tipText();
    }

    QStringList menuTexts() const
    {
        QStringList texts;
        for (const platform::TrayMenuEntry& entry : m_menu)
            texts.append(entry.text);
        return texts;
    }

    // Whether the entry with this text shows a check mark now; nothing when it
    // has none or there is no such entry.
    std::optional<bool> isChecked(const QString& text) const
    {
        for (const platform::TrayMenuEntry& entry : m_menu) {
            if (entry.text == text && entry.checked)
                return entry.checked();
        }
        return std::nullopt;
    }

    // Chooses the menu entry with this text; false when there is none.
    bool choose(const QString& text)
    {
        for (const platform::TrayMenuEntry& entry : m_menu) {
            if (entry.text == text) {
                entry.chosen();
                return true;
            }
        }
        return false;
    }

    bool available = true;
    bool iconShown = false;
    std::vector<platform::TrayIconData> added;  // every record, in order
    int removals = 0;
    std::vector<Message> notifications;  // every desktop notification, in order

private:
    std::function<void(int)> m_handler;
    std::function<QString()> m_toolTip;
    std::vector<platform::TrayMenuEntry> m_menu;
};

}  // namespace testing_support
