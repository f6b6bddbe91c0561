// The RFC 3986 splitter: the parts it answers are those of the text, and an escape is '%' and two ASCII hex
// digits.
#include "FuzzSupport.h"
#include "foundation/UriComponents.h"

using namespace corvelle;
using fuzz::require;

namespace {

// The ranges are spelt out because QChar::isLetter also accepts letters outside ASCII, such as
// 'é'.
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool escapesAreWellFormed(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The length is tested first, so both digit reads stay inside the text: "%4" has size 2
        // and 0 + 2 >= 2 refuses it, while "%41" has size 3 and reads indexes 1 and 2.
        if (text[i] == u'%' &&
            (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::text(data, size);
    const std::optional<UriComponents> parts = UriComponents::split(text);
    if (!parts) {
        return 0;
    }
    require(!parts->scheme.isEmpty() && isAsciiLetter(parts->scheme[0]),
            "a scheme that starts with a letter");
    for (const QChar c : parts->scheme) {
        require(isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.',
                "ASCII scheme characters");
    }
    // The comparison is case-sensitive, so a split that lower-cased the scheme would fail here:
    // "HTTP:" has to give "HTTP".
    require(text.startsWith(parts->scheme + u':'), "the scheme is the text's own");
    require(text.contains(parts->rawPath), "the raw path is the text's own");
    require(escapesAreWellFormed(parts->rawPath), "escapes of ASCII hex digits in the path");
    require(!parts->port || (*parts->port >= 0 && *parts->port <= 65535), "a port in range");
    require(!parts->hasPassword || parts->hasUser, "a password only with a user");
    // In "mailto:a@b" no "//" follows the scheme, so "a@b" is path and must not show up as user
    // and host.
    require(parts->hasAuthority || (parts->host.isEmpty() && !parts->hasUser && !parts->port),
            "no host, user or port without an authority");
    return 0;
}
