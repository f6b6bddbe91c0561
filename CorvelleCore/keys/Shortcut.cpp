#include "keys/Shortcut.h"

namespace corvelle {

std::optional<Shortcut> Shortcut::fromRawValue(QStringView raw) {
    for (const Shortcut shortcut : allCases()) {
        if (shortcut.rawValue() == raw) {
            return shortcut;
        }
    }
    return std::nullopt;
}

QString Shortcut::rawValue() const {
    switch (value_) {
    case controlOptionCommandSpace:
        return QStringLiteral("controlOptionCommandSpace");
    case optionCommand:
        return QStringLiteral("optionCommand");
    case controlOption:
        return QStringLiteral("controlOption");
    case controlShift:
        return QStringLiteral("controlShift");
    case commandShift:
        return QStringLiteral("commandShift");
    }
    Q_UNREACHABLE();
}

QString Shortcut::title() const {
    switch (value_) {
    case controlOptionCommandSpace:
        return QStringLiteral("Control + Option + Command + 空格");
    case optionCommand:
        return QStringLiteral("Option + Command");
    case controlOption:
        return QStringLiteral("Control + Option");
    case controlShift:
        return QStringLiteral("Control + Shift");
    case commandShift:
        return QStringLiteral("Shift + Command");
    }
    Q_UNREACHABLE();
}

QString Shortcut::symbols() const {
    switch (value_) {
    case controlOptionCommandSpace:
        return QStringLiteral("⌃ ⌥ ⌘ Space");
    case optionCommand:
        return QStringLiteral("⌥ ⌘");
    case controlOption:
        return QStringLiteral("⌃ ⌥");
    case controlShift:
        return QStringLiteral("⌃ ⇧");
    case commandShift:
        return QStringLiteral("⇧ ⌘");
    }
    Q_UNREACHABLE();
}

KeyChord Shortcut::chord() const {
    switch (value_) {
    case controlOptionCommandSpace:
        return {ShortcutModifiers::control() | ShortcutModifiers::option() | ShortcutModifiers::command(),
                KeyInput{49, QStringLiteral("Space")}};
    case optionCommand:
        return {ShortcutModifiers::option() | ShortcutModifiers::command(), std::nullopt};
    case controlOption:
        return {ShortcutModifiers::control() | ShortcutModifiers::option(), std::nullopt};
    case controlShift:
        return {ShortcutModifiers::control() | ShortcutModifiers::shift(), std::nullopt};
    case commandShift:
        return {ShortcutModifiers::shift() | ShortcutModifiers::command(), std::nullopt};
    }
    Q_UNREACHABLE();
}

} // namespace corvelle
