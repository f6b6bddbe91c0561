/*
 * Names keys for display. input() tries the fixed table first, then the given characters, then the
 * key code; currentLayoutLabel() feeds a stored label back through it, and the KeyChord display
 * methods take that function or another labeler for their key.
 */
#include "keys/KeyLabels.h"

#include "keys/KeyChord.h"
#include "keys/KeyCode.h"

#include <QStringList>
#include <QStringView>

#include <array>

namespace corvelle {

namespace {

struct NamedKey {
    std::uint16_t code;
    QStringView label;
};

// The arrows and Help have no row, so input() names them from characters or by code.
constexpr std::array<NamedKey, 31> namedKeys = {{
    {KeyCode::returnKey, u"↩"},
    {KeyCode::tab, u"⇥"},
    {KeyCode::space, u"Space"},
    {KeyCode::deleteKey, u"⌫"},
    {KeyCode::escape, u"Esc"},
    {KeyCode::keypadEnter, u"⌅"},
    {KeyCode::forwardDelete, u"⌦"},
    {KeyCode::home, u"Home"},
    {KeyCode::end, u"End"},
    {KeyCode::pageUp, u"Page Up"},
    {KeyCode::pageDown, u"Page Down"},
    {KeyCode::f1, u"F1"},
    {KeyCode::f2, u"F2"},
    {KeyCode::f3, u"F3"},
    {KeyCode::f4, u"F4"},
    {KeyCode::f5, u"F5"},
    {KeyCode::f6, u"F6"},
    {KeyCode::f7, u"F7"},
    {KeyCode::f8, u"F8"},
    {KeyCode::f9, u"F9"},
    {KeyCode::f10, u"F10"},
    {KeyCode::f11, u"F11"},
    {KeyCode::f12, u"F12"},
    {KeyCode::f13, u"F13"},
    {KeyCode::f14, u"F14"},
    {KeyCode::f15, u"F15"},
    {KeyCode::f16, u"F16"},
    {KeyCode::f17, u"F17"},
    {KeyCode::f18, u"F18"},
    {KeyCode::f19, u"F19"},
    {KeyCode::f20, u"F20"},
}};

bool isControlCharacter(char32_t codePoint) {
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

} // namespace

namespace KeyLabels {

KeyInput input(std::uint16_t keyCode, const std::optional<QString>& charactersWithoutModifiers,
               const std::optional<QString>& charactersIgnoringModifiers) {
    for (const NamedKey& named : namedKeys) {
        if (named.code == keyCode) {
            return {keyCode, named.label.toString()};
        }
    }
    // An empty string still counts as present, so only a missing value falls back to the second
    // argument.
    const std::optional<QString>& characters =
        charactersWithoutModifiers ? charactersWithoutModifiers : charactersIgnoringModifiers;
    if (!characters) {
        return {keyCode, QStringLiteral("键 ") + QString::number(keyCode)};
    }
    QList<char32_t> kept;
    // Going by UCS-4 code points keeps a surrogate pair whole, so its category is that of the real
    // character.
    for (const char32_t codePoint : characters->toUcs4()) {
        if (!isControlCharacter(codePoint)) {
            kept.append(codePoint);
        }
    }
    return {keyCode, QString::fromUcs4(kept.constData(), kept.size()).toUpper()};
}

// A key in the table ignores its stored label: code 96 gives F5 whatever was recorded, while code
// 0 with label a gives A.
QString currentLayoutLabel(const KeyInput& key) {
    return input(key.code, key.label, key.label).label;
}

} // namespace KeyLabels

QStringList KeyChord::displayKeycaps(const KeyLabeler& labeler) const {
    // Skipping empty parts keeps a chord without modifiers from getting a blank keycap.
    QStringList keycaps = modifiers.symbols().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (key) {
        keycaps.append(labeler(*key));
    }
    return keycaps;
}

QString KeyChord::displaySymbols(const KeyLabeler& labeler) const {
    KeyChord shown = *this;
    if (shown.key) {
        // Only the copy is relabelled, as symbols() reads the label from the chord it is called
        // on.
        shown.key->label = labeler(*key);
    }
    return shown.symbols();
}

QString KeyChord::displayKeyNames(const KeyLabeler& labeler) const {
    QStringList names = modifiers.words();
    if (key) {
        names.append(key->code == KeyCode::space ? QStringLiteral("空格") : labeler(*key));
    }
    return names.join(QStringLiteral(" + "));
}

} // namespace corvelle
