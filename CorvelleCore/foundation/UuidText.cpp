/*
 * Converts UUIDs to their unbraced text and back, with parse stricter than Qt's own reader.
 */
#include "foundation/UuidText.h"

namespace corvelle::UuidText {

QString upper(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString lower(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces);
}

std::optional<QUuid> parse(QStringView text) {
    // QUuid also reads the 38-character braced form, so the length is checked first.
    if (text.size() != 36) {
        return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(text);
    // fromString answers the null UUID for unreadable text, so null is accepted only when the text
    // spells it out.
    if (uuid.isNull() && text != u"00000000-0000-0000-0000-000000000000") {
        return std::nullopt;
    }
    return uuid;
}

} // namespace corvelle::UuidText
