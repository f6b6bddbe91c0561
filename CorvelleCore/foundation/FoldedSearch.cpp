#include "foundation/FoldedSearch.h"

#include <QList>

namespace corvelle {

QString FoldedSearch::fold(const QString& text) {
    QString result;
    result.reserve(text.size());
    // By code point, so marks outside the basic plane are dropped too.
    for (const uint codePoint : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        switch (QChar::category(codePoint)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            break;
        default:
            result.append(QChar::fromUcs4(codePoint));
        }
    }
    return result.toCaseFolded();
}

bool FoldedSearch::contains(const QString& text, const QString& search) {
    return fold(text).contains(fold(search));
}

} // namespace corvelle
