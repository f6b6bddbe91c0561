#include "KeyboardLayout.h"

namespace corvelle {

KeyboardLayout::~KeyboardLayout() = default;

QString KeyboardLayout::label(const KeyInput& key) const {
    if (const std::optional<QString> typed = characters(key.code)) {
        const QString label = KeyLabels::input(key.code, typed, typed).label;
        // A key that types only control characters has nothing to show either.
        if (!label.isEmpty()) {
            return label;
        }
    }
    return KeyLabels::currentLayoutLabel(key);
}

KeyLabeler KeyboardLayout::labeler(std::shared_ptr<const KeyboardLayout> layout) {
    return [layout = std::move(layout)](const KeyInput& key) { return layout->label(key); };
}

} // namespace corvelle
