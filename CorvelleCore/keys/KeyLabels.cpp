#include "keys/KeyLabels.h"

#include "keys/KeyChord.h"

#include <QStringList>
#include <QStringView>

#include <array>
#include <utility>

namespace corvelle {

namespace {

struct NamedKey {
    std::uint16_t code;
    QStringView label;
};

constexpr std::array<NamedKey, 31> namedKeys = {{
    {36, u"↩"},    {48, u"⇥"},     {49, u"Space"}, {51, u"⌫"},        {53, u"Esc"},        {76, u"⌅"},
    {117, u"⌦"},   {115, u"Home"}, {119, u"End"},  {116, u"Page Up"}, {121, u"Page Down"}, {122, u"F1"},
    {120, u"F2"},  {99, u"F3"},    {118, u"F4"},   {96, u"F5"},       {97, u"F6"},         {98, u"F7"},
    {100, u"F8"},  {101, u"F9"},   {109, u"F10"},  {103, u"F11"},     {111, u"F12"},       {105, u"F13"},
    {107, u"F14"}, {113, u"F15"},  {106, u"F16"},  {64, u"F17"},      {79, u"F18"},        {80, u"F19"},
    {90, u"F20"},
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
    const std::optional<QString>& characters =
        charactersWithoutModifiers ? charactersWithoutModifiers : charactersIgnoringModifiers;
    if (!characters) {
        return {keyCode, QStringLiteral("键 ") + QString::number(keyCode)};
    }
    QList<char32_t> kept;
    for (const char32_t codePoint : characters->toUcs4()) {
        if (!isControlCharacter(codePoint)) {
            kept.append(codePoint);
        }
    }
    return {keyCode, QString::fromUcs4(kept.constData(), kept.size()).toUpper()};
}

QString currentLayoutLabel(const KeyInput& key) {
    return input(key.code, key.label, key.label).label;
}

} // namespace KeyLabels

QStringList KeyChord::displayKeycaps(const KeyLabeler& labeler) const {
    QStringList keycaps = modifiers.symbols().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (key) {
        keycaps.append(labeler(*key));
    }
    return keycaps;
}

QString KeyChord::displayKeyNames(const KeyLabeler& labeler) const {
    const std::pair<ShortcutModifiers, QString> words[] = {
        {ShortcutModifiers::control(), QStringLiteral("Control")},
        {ShortcutModifiers::option(), QStringLiteral("Option")},
        {ShortcutModifiers::command(), QStringLiteral("Command")},
        {ShortcutModifiers::shift(), QStringLiteral("Shift")},
    };
    QStringList names;
    for (const auto& [modifier, word] : words) {
        if (modifiers.contains(modifier)) {
            names.append(word);
        }
    }
    if (key) {
        constexpr std::uint16_t space = 49;
        names.append(key->code == space ? QStringLiteral("空格") : labeler(*key));
    }
    return names.join(QStringLiteral(" + "));
}

} // namespace corvelle
