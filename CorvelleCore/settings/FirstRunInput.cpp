#include "settings/FirstRunInput.h"

namespace corvelle {

std::optional<FirstRunInput> FirstRunInput::fromRawValue(QStringView raw) {
    for (const FirstRunInput input : allCases()) {
        if (input.rawValue() == raw) {
            return input;
        }
    }
    return std::nullopt;
}

QString FirstRunInput::rawValue() const {
    switch (value_) {
    case superKey:
        return QStringLiteral("superKey");
    case standardShortcut:
        return QStringLiteral("standardShortcut");
    }
    Q_UNREACHABLE();
}

} // namespace corvelle
