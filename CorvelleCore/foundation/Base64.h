#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace corvelle::Base64 {

// Standard alphabet with padding, no line breaks.
QString encode(QByteArrayView bytes);

// Strict standard base64: the text's length is a multiple of four, padding is required, and whitespace,
// line breaks, the URL-safe alphabet or any other character fail. Only the canonical text of some bytes is
// accepted: the unused bits before the padding must be zero, so decoding and encoding give the text back.
std::optional<QByteArray> decode(QStringView text);

} // namespace corvelle::Base64
