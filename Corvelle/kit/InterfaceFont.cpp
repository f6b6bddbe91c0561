/*
 * Puts the preferred family first and the desktop's after it, leaving out an empty or repeated
 * one; the base font's other attributes stay.
 */
#include "kit/InterfaceFont.h"

#include <QStringList>

namespace corvelle {

QFont InterfaceFont::make(QFont base, const QString& systemFamily) {
    QStringList families{preferredFamily()};
    if (!systemFamily.isEmpty() && systemFamily != preferredFamily()) {
        families.append(systemFamily);
    }
    base.setFamilies(families);
    return base;
}

} // namespace corvelle
