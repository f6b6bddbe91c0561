/*
 * Splits a URI into its parts, or gives nullopt when it is malformed. The scheme comes off the
 * front, then fragment and query off the back, then the authority, and what remains is the path.
 * Percent escapes are decoded after the delimiters have been found, so an escaped delimiter does
 * not split anything.
 */
#include "foundation/UriComponents.h"

#include <QUrl>

namespace corvelle {

namespace {

bool isSchemeCharacter(QChar c, bool first) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (first) {
        return letter;
    }
    return letter || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// Not isxdigit: it takes no UTF-16 code unit, and its tables know nothing of them.
bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool hasValidEscapes(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            continue;
        }
        // The bound refuses an escape cut short by the end, such as %4.
        if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<UriComponents> UriComponents::split(QStringView text) {
    UriComponents parts;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u':') {
            colon = i;
            break;
        }
        if (c == u'/' || c == u'?' || c == u'#' || !isSchemeCharacter(c, i == 0)) {
            break;
        }
    }
    // -1 means no colon was found, 0 an empty scheme.
    if (colon <= 0) {
        return std::nullopt;
    }
    parts.scheme = text.first(colon).toString();
    QStringView rest = text.sliced(colon + 1);

    // The fragment goes first because it may itself contain a question mark, which starts no
    // query.
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) {
        parts.hasFragment = true;
        rest = rest.first(hash);
    }
    if (const qsizetype question = rest.indexOf(u'?'); question >= 0) {
        parts.hasQuery = true;
        rest = rest.first(question);
    }
    if (rest.startsWith(u"//")) {
        parts.hasAuthority = true;
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf(u'/');
        QStringView authority = slash >= 0 ? rest.first(slash) : rest;
        rest = slash >= 0 ? rest.sliced(slash) : QStringView();

        if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
            const QStringView userInfo = authority.first(at);
            parts.hasUser = true;
            parts.hasPassword = userInfo.contains(u':');
            authority = authority.sliced(at + 1);
        }
        qsizetype portColon = -1;
        // Colons inside the brackets belong to the address, so a port is looked for just after the
        // closing one.
        if (authority.startsWith(u'[')) {
            const qsizetype close = authority.indexOf(u']');
            if (close < 0) {
                return std::nullopt;
            }
            if (close + 1 < authority.size()) {
                if (authority[close + 1] != u':') {
                    return std::nullopt;
                }
                portColon = close + 1;
            }
        } else {
            portColon = authority.lastIndexOf(u':');
        }
        if (portColon >= 0) {
            const QStringView portText = authority.sliced(portColon + 1);
            authority = authority.first(portColon);
            // A colon without digits is accepted and leaves the port unset.
            if (!portText.isEmpty()) {
                bool ok = false;
                const int port = portText.toInt(&ok);
                // toInt() accepts a sign, so +80 has to be refused separately.
                if (!ok || port < 0 || port > 65535 || portText.startsWith(u'+') ||
                    portText.startsWith(u'-')) {
                    return std::nullopt;
                }
                parts.port = port;
            }
        }
        // Checked first because the decoding reports no errors.
        if (!hasValidEscapes(authority)) {
            return std::nullopt;
        }
        parts.host = QUrl::fromPercentEncoding(authority.toUtf8());
    }
    if (!hasValidEscapes(rest)) {
        return std::nullopt;
    }
    // The raw form keeps %2F distinct from a real slash, which the decoded path cannot.
    parts.rawPath = rest.toString();
    parts.path = QUrl::fromPercentEncoding(rest.toUtf8());
    return parts;
}

} // namespace corvelle
