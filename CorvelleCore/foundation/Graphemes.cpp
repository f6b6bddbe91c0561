/*
 * Counts user-perceived characters by stepping through grapheme boundaries: "e" with a combining
 * accent counts once, and empty text gives 0.
 */
#include "foundation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace corvelle::Graphemes {

qsizetype count(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype graphemes = 0;
    while (finder.toNextBoundary() != -1) {
        ++graphemes;
    }
    return graphemes;
}

} // namespace corvelle::Graphemes
