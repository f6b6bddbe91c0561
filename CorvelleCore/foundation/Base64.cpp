#include "foundation/Base64.h"

#include <array>

namespace corvelle::Base64 {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The six-bit value of each character, or -1 for a character outside the alphabet.
constexpr std::array<int, 128> values = [] {
    std::array<int, 128> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = i;
    }
    return table;
}();

int valueOf(QChar character) {
    const char16_t code = character.unicode();
    return code < values.size() ? values[code] : -1;
}

} // namespace

QString encode(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toBase64());
}

std::optional<QByteArray> decode(QStringView text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    const qsizetype padding = text.endsWith(u"==") ? 2 : text.endsWith(u'=') ? 1 : 0;
    const qsizetype symbols = text.size() - padding;
    QByteArray bytes;
    bytes.reserve(symbols * 3 / 4);
    quint32 accumulator = 0;
    int bits = 0;
    for (qsizetype i = 0; i < symbols; ++i) {
        const int value = valueOf(text[i]);
        if (value < 0) {
            return std::nullopt;
        }
        accumulator = (accumulator << 6) | static_cast<quint32>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    // What is left over must be the zero bits that pad the last byte out to whole characters.
    if ((accumulator & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace corvelle::Base64
