#pragma once

#include "look/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <optional>

namespace corvelle {

// The desktop's colour scheme and animation setting, read from the freedesktop settings portal and followed
// while they change. Reads are asynchronous, so a missing or slow portal never blocks the program; until an
// answer arrives, and where the desktop says nothing, the values are empty.
class DesktopSettingsPortal : public QObject {
    Q_OBJECT

public:
    explicit DesktopSettingsPortal(const QDBusConnection& bus, QObject* parent = nullptr);

    std::optional<ColorScheme> colorScheme() const { return colorScheme_; }
    std::optional<bool> animationsEnabled() const { return animationsEnabled_; }

    // The portal's color-scheme value: 1 prefers dark, 2 prefers light, anything else says nothing.
    static std::optional<ColorScheme> colorSchemeFromValue(const QVariant& value);
    static std::optional<bool> booleanFromValue(const QVariant& value);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void settingChanged(const QDBusMessage& message);

private:
    void read(const QString& nameSpace, const QString& key);
    void apply(const QString& nameSpace, const QString& key, const QVariant& value);

    QDBusConnection bus_;
    std::optional<ColorScheme> colorScheme_;
    std::optional<bool> animationsEnabled_;
};

} // namespace corvelle
