#pragma once

#include <QString>

namespace corvelle::Graphemes {

// User-perceived characters: "⌫" and a flag made of two code points each count one.
qsizetype count(const QString& text);

} // namespace corvelle::Graphemes
