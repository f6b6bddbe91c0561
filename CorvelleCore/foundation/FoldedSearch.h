#pragma once

#include <QString>

namespace corvelle {

// Containment that ignores letter case and accents: both sides are decomposed, stripped of their combining
// marks and case folded before they are compared, so "cafe" finds "Café" and "CAFÉ".
class FoldedSearch {
public:
    FoldedSearch() = delete;

    static QString fold(const QString& text);
    // An empty search is contained in every text.
    static bool contains(const QString& text, const QString& search);
};

} // namespace corvelle
