#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// The two pages of the main window; the raw value is the title shown.
struct SettingsSection : Enumeration<SettingsSection> {
    enum Value : std::uint8_t { wheel, applications };
    struct Row {
        Value value;
        QStringView rawValue;
        QStringView systemImage;
    };
    static constexpr std::array<Row, 2> table{{
        {wheel, u"快捷轮盘", u"circle.grid.3x3"},
        {applications, u"应用快捷键", u"command"},
    }};

    using Enumeration::Enumeration;

    QString title() const { return rawValue(); }
    // The symbol beside the title.
    QString systemImage() const { return row().systemImage.toString(); }
};

} // namespace corvelle
