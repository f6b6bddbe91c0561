/*
 * Keeps two desktop settings up to date by asking the settings portal once at construction and
 * then listening to its change signal. Replies and signals both end in apply(), which converts the
 * value, stores it and emits changed() only if it differs from the stored one. Values arrive
 * wrapped in D-Bus variants, and the converters unwrap them before checking the type.
 */
#include "kit/DesktopSettingsPortal.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace corvelle {

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");
constexpr int readTimeoutMilliseconds = 2000;

// Read answers a variant inside a variant; the change signal carries one level. Unwrap whatever comes.
QVariant unwrapped(QVariant value) {
    // Loops because the depth varies: a Read reply takes two passes, a signal value one, and a
    // plain value none.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

} // namespace

DesktopSettingsPortal::DesktopSettingsPortal(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {
    // Without a bus nothing is subscribed or asked, and both settings stay empty for the life of
    // the object.
    if (!bus_.isConnected()) {
        return;
    }
    // Subscribing comes before the reads, so a change made while a read is under way is still
    // reported.
    bus_.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                 SLOT(settingChanged(QDBusMessage)));
    read(appearanceNamespace, colorSchemeKey);
    read(interfaceNamespace, animationsKey);
}

std::optional<ColorScheme> DesktopSettingsPortal::colorSchemeFromValue(const QVariant& value) {
    const QVariant plain = unwrapped(value);
    // The type must match exactly: an unsigned 1 means dark, while a signed 1 or the string "1"
    // gives an empty result instead of being converted.
    if (plain.metaType() != QMetaType::fromType<uint>()) {
        return std::nullopt;
    }
    switch (plain.toUInt()) {
    case 1:
        return ColorScheme::dark;
    case 2:
        return ColorScheme::light;
    default:
        return std::nullopt;
    }
}

std::optional<bool> DesktopSettingsPortal::booleanFromValue(const QVariant& value) {
    const QVariant plain = unwrapped(value);
    if (plain.metaType() != QMetaType::fromType<bool>()) {
        return std::nullopt;
    }
    return plain.toBool();
}

void DesktopSettingsPortal::read(const QString& nameSpace, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    call << nameSpace << key;
    // The watcher is a child of this object, so it goes away with it if no reply has come;
    // otherwise the handler deletes it. A reply that takes longer than two seconds arrives as an
    // error and changes nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, readTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, nameSpace, key] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // An absent portal or setting leaves the value empty.
        if (reply.isValid()) {
            // The value is wrapped again so that it can take the same path through apply() as a
            // signal argument.
            apply(nameSpace, key, QVariant::fromValue(reply.value()));
        }
    });
}

void DesktopSettingsPortal::settingChanged(const QDBusMessage& message) {
    // SettingChanged carries the namespace, the key and the new value.
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 3) {
        apply(arguments[0].toString(), arguments[1].toString(), arguments[2]);
    }
}

void DesktopSettingsPortal::apply(const QString& nameSpace, const QString& key, const QVariant& value) {
    if (nameSpace == appearanceNamespace && key == colorSchemeKey) {
        const std::optional<ColorScheme> scheme = colorSchemeFromValue(value);
        // Compares optionals, so a repeated value is silent, while going from dark to no
        // preference empties the field and counts as a change.
        if (scheme != colorScheme_) {
            colorScheme_ = scheme;
            Q_EMIT changed();
        }
    } else if (nameSpace == interfaceNamespace && key == animationsKey) {
        const std::optional<bool> enabled = booleanFromValue(value);
        if (enabled != animationsEnabled_) {
            animationsEnabled_ = enabled;
            Q_EMIT changed();
        }
    }
}

} // namespace corvelle
