#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// The sections of the preferences sheet; the raw value is the section's title.
struct PreferencesSection : Enumeration<PreferencesSection> {
    enum Value : std::uint8_t { controls, appearance, general };
    struct Row {
        Value value;
        QStringView rawValue;
        QStringView systemImage;
        QStringView subtitle;
        QStringView detail;
    };
    static constexpr std::array<Row, 3> table{{
        {controls, u"按键与操作", u"command", u"呼出、取消、快捷键",
         u"设置轮盘的呼出、取消和应用切换方式，或为应用设置专属快捷键。"},
        {appearance, u"轮盘外观", u"paintpalette", u"样式、颜色与材质",
         u"选择喜欢的样式，调整颜色与玻璃材质。"},
        {general, u"通用", u"gearshape", u"启动、更新与统计", u"管理启动、更新和使用统计。"},
    }};

    using Enumeration::Enumeration;

    QString title() const { return rawValue(); }
    QString systemImage() const { return row().systemImage.toString(); }
    // The sidebar's second line, also the accessibility hint of the section's row.
    QString subtitle() const { return row().subtitle.toString(); }
    // The sentence under the section's header.
    QString detail() const { return row().detail.toString(); }
};

} // namespace corvelle
