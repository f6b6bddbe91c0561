/*
 * Combines the configured appearance, environment variables, desktop settings and start-up palette
 * into one effective colour scheme and motion setting. Changes of appearance and desktop values
 * pass through update(), which signals only when an effective value differs afterwards. The
 * variables and the palette are read once, at construction.
 */
#include "kit/UiEnvironment.h"

#include "kit/DesktopSettingsPortal.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

namespace corvelle {

namespace {

// Guarded pointers: when either environment is destroyed its pointer turns null, and shared() then
// uses the fallback or makes a new one.
QPointer<UiEnvironment> installed;
QPointer<UiEnvironment> fallback;

// Only exactly 1 or 0 counts; an unset variable or a word such as true gives nullopt, so the
// caller's own default applies.
std::optional<bool> switchValue(const QProcessEnvironment& environment, const QString& name) {
    const QString value = environment.value(name);
    if (value == u"1") {
        return true;
    }
    if (value == u"0") {
        return false;
    }
    return std::nullopt;
}

ColorScheme schemeOfPalette() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return ColorScheme::light;
    }
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5 ? ColorScheme::dark
                                                                                 : ColorScheme::light;
}

} // namespace

UiEnvironment::UiEnvironment(const QProcessEnvironment& environment, QObject* parent)
    : QObject(parent), paletteScheme_(schemeOfPalette()) {
    const QString scheme = environment.value(QStringLiteral("CORVELLE_COLOR_SCHEME"));
    if (scheme == u"light") {
        colorSchemeOverride_ = ColorScheme::light;
    } else if (scheme == u"dark") {
        colorSchemeOverride_ = ColorScheme::dark;
    }
    reduceMotionOverride_ = switchValue(environment, QStringLiteral("CORVELLE_REDUCE_MOTION"));
    reduceTransparency_ =
        switchValue(environment, QStringLiteral("CORVELLE_REDUCE_TRANSPARENCY")).value_or(false);
}

UiEnvironment::~UiEnvironment() = default;

UiEnvironment& UiEnvironment::shared() {
    if (installed != nullptr) {
        return *installed;
    }
    if (fallback == nullptr) {
        fallback = new UiEnvironment(QProcessEnvironment::systemEnvironment(), QCoreApplication::instance());
        fallback->followDesktop(QDBusConnection::sessionBus());
    }
    return *fallback;
}

// Takes no ownership, and null returns to the fallback. Objects already connected to the former
// environment stay connected to it, so install before creating views.
void UiEnvironment::setShared(UiEnvironment* environment) {
    installed = environment;
}

void UiEnvironment::followDesktop(const QDBusConnection& bus) {
    if (portal_ != nullptr || !bus.isConnected()) {
        return;
    }
    portal_ = new DesktopSettingsPortal(bus, this);
    connect(portal_, &DesktopSettingsPortal::changed, this, [this] {
        setDesktop({portal_->colorScheme(), portal_->animationsEnabled()});
    });
}

void UiEnvironment::setAppearance(AppearanceMode appearance) {
    update([&] { appearance_ = appearance; });
}

void UiEnvironment::setDesktop(const Desktop& desktop) {
    update([&] { desktop_ = desktop; });
}

ColorScheme UiEnvironment::colorScheme() const {
    // An explicit light or dark beats even CORVELLE_COLOR_SCHEME. Under system the order is
    // variable, desktop, palette: with the variable dark and the desktop light, the result is
    // dark.
    switch (appearance_) {
    case AppearanceMode::light:
        return ColorScheme::light;
    case AppearanceMode::dark:
        return ColorScheme::dark;
    case AppearanceMode::system:
        break;
    }
    return colorSchemeOverride_.value_or(desktop_.colorScheme.value_or(paletteScheme_));
}

bool UiEnvironment::reduceMotion() const {
    if (reduceMotionOverride_) {
        return *reduceMotionOverride_;
    }
    return desktop_.animationsEnabled.has_value() && !*desktop_.animationsEnabled;
}

// The assignment has to happen inside `change`, since the old values are read before it runs. With
// the appearance set to dark, a desktop going from light to dark leaves the scheme dark, and no
// scheme change is signalled.
void UiEnvironment::update(const std::function<void()>& change) {
    const ColorScheme scheme = colorScheme();
    const bool motion = reduceMotion();
    change();
    const bool schemeChanged = scheme != colorScheme();
    const bool motionChanged = motion != reduceMotion();
    if (schemeChanged) {
        Q_EMIT colorSchemeChanged(colorScheme());
    }
    if (motionChanged) {
        Q_EMIT reduceMotionChanged(reduceMotion());
    }
    if (schemeChanged || motionChanged) {
        Q_EMIT changed();
    }
}

} // namespace corvelle
