#pragma once

#include <QString>
#include <QTextDocument>

namespace corvelle {

// A tooltip that shows the text as it is: Qt would render markup found in a name or a path.
inline QString plainToolTip(const QString& text) {
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

} // namespace corvelle
