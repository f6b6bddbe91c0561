#pragma once

#include "look/AppearanceMode.h"
#include "look/ColorScheme.h"
#include "look/UiColors.h"

#include <QDBusConnection>
#include <QObject>
#include <QProcessEnvironment>

#include <functional>
#include <optional>

namespace corvelle {

class DesktopSettingsPortal;

// What every view reads from its surroundings: the colour scheme in effect with its colours, and the
// reduce-motion and reduce-transparency settings. Views observe its signals and repaint.
//
// The colour scheme follows the configured appearance; `system` follows the desktop (the settings portal's
// color-scheme, else the lightness of the palette the program started with). Reduce motion follows the
// desktop's animation setting and is off when that is unknown; reduce transparency is off. For tests and for
// sessions without a bus, CORVELLE_COLOR_SCHEME=light|dark, CORVELLE_REDUCE_MOTION=0|1 and
// CORVELLE_REDUCE_TRANSPARENCY=0|1 replace what the desktop says.
class UiEnvironment : public QObject {
    Q_OBJECT

public:
    // What the desktop says; empty where it says nothing.
    struct Desktop {
        std::optional<ColorScheme> colorScheme;
        std::optional<bool> animationsEnabled;
        bool operator==(const Desktop&) const = default;
    };

    explicit UiEnvironment(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                           QObject* parent = nullptr);
    ~UiEnvironment() override;

    // The environment views read. The program installs its own; without one, a default that follows the
    // desktop over the session bus is made on first use.
    static UiEnvironment& shared();
    static void setShared(UiEnvironment* environment);

    // Starts following the desktop's settings portal on `bus`; nothing happens when the bus is not connected.
    void followDesktop(const QDBusConnection& bus);

    AppearanceMode appearance() const { return appearance_; }
    void setAppearance(AppearanceMode appearance);

    void setDesktop(const Desktop& desktop);

    ColorScheme colorScheme() const;
    bool reduceMotion() const;
    bool reduceTransparency() const { return reduceTransparency_; }
    UiColors colors() const { return UiColors::forScheme(colorScheme()); }

Q_SIGNALS:
    void colorSchemeChanged(corvelle::ColorScheme colorScheme);
    void reduceMotionChanged(bool reduceMotion);
    // Any of the above.
    void changed();

private:
    void update(const std::function<void()>& change);

    AppearanceMode appearance_ = AppearanceMode::system;
    Desktop desktop_;
    ColorScheme paletteScheme_;
    std::optional<ColorScheme> colorSchemeOverride_;
    std::optional<bool> reduceMotionOverride_;
    bool reduceTransparency_ = false;
    DesktopSettingsPortal* portal_ = nullptr;
};

} // namespace corvelle
