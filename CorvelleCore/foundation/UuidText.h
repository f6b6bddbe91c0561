#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace corvelle::UuidText {

// The canonical written form: 36 characters, upper case, no braces.
QString upper(const QUuid& uuid);
// The same in lower case, as identifiers are sent and shown.
QString lower(const QUuid& uuid);

// Accepts the 36-character form in either case; anything else, or the nil UUID's absence of text, is refused.
std::optional<QUuid> parse(QStringView text);

} // namespace corvelle::UuidText
