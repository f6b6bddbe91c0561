#pragma once

#include <QFont>
#include <QString>

namespace corvelle {

// The font of the whole interface: Noto Sans CJK SC first, then the desktop's Simplified Chinese font, so
// that Han text takes its Simplified forms whatever the locale (a fallback chosen for another locale draws
// Japanese or Traditional forms).
class InterfaceFont {
public:
    InterfaceFont() = delete;

    static QString preferredFamily() { return QStringLiteral("Noto Sans CJK SC"); }

    // `base` with the families in that order; `systemFamily` is the desktop's Simplified Chinese font, empty
    // when it has none.
    static QFont make(QFont base, const QString& systemFamily);
};

} // namespace corvelle
