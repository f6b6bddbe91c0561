#include "KeyboardLayout.h"

#include "Linux/XkbKeyboardLayout.h"

namespace corvelle {

namespace {

class LayoutWithoutCharacters final : public KeyboardLayout {
public:
    std::optional<QString> characters(std::uint16_t) const override { return std::nullopt; }
};

} // namespace

KeyboardLayout::~KeyboardLayout() = default;

std::shared_ptr<const KeyboardLayout> KeyboardLayout::current() {
    if (std::optional<XkbKeyCharacters> characters = XkbKeyCharacters::currentLayout()) {
        return std::make_shared<XkbKeyboardLayout>(std::move(*characters));
    }
    return std::make_shared<LayoutWithoutCharacters>();
}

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
