#pragma once

#include <QString>

namespace corvelle {

// The desktop's font choices as fontconfig makes them.
class FontconfigFonts {
public:
    FontconfigFonts() = delete;

    // The family fontconfig picks for text in a language ("zh-cn"); empty when it has none that covers it.
    static QString familyFor(const QString& language);
};

} // namespace corvelle
