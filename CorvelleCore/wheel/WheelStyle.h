/*
 * Describes the looks of the wheel as a constant table that ties each enumerator to its raw value,
 * title and description.
 */
#pragma once

#include "foundation/Enumeration.h"

namespace corvelle {

// The six looks of the wheel; raw values are exact and case-sensitive.
struct WheelStyle : Enumeration<WheelStyle> {
    enum Value : std::uint8_t { compass, aperture, petal, orbit, paper, magnetic };
    struct Row {
        Value value;
        QStringView rawValue;
        QStringView title;
        QStringView detail;
    };
    // The size is fixed: a seventh row does not compile until it is raised, and a row left out
    // would turn into a second compass with empty texts.
    static constexpr std::array<Row, 6> table{{
        {compass, u"compass", u"罗盘", u"清晰的八向分区，默认推荐。"},
        {aperture, u"aperture", u"光圈", u"曲面叶片彼此咬合，形成完整光圈。"},
        {petal, u"petal", u"花冠", u"八片柔和花瓣，共同组成连续轮廓。"},
        {orbit, u"orbit", u"星轨", u"细轨连接八个悬浮入口，轻盈通透。"},
        {paper, u"paper", u"纸灯", u"柔和折面与透光层次，温润安静。"},
        {magnetic, u"magnetic", u"磁吸", u"圆润模块紧密拼合，轮廓清晰。"},
    }};

    using Enumeration::Enumeration;

    QString detail() const { return row().detail.toString(); }
};

} // namespace corvelle
