#pragma once

#include "foundation/JsonForward.h"
#include "keys/KeyCode.h"

#include <QString>

#include <cstdint>

namespace corvelle {

// One key: a layout-independent virtual key code and the label recorded with it.
struct KeyInput {
    std::uint16_t code = 0;
    QString label;

    static KeyInput period() { return {KeyCode::period, QStringLiteral(".")}; }

    bool isValid() const;
    bool isArrow() const { return code >= KeyCode::leftArrow && code <= KeyCode::upArrow; }

    bool operator==(const KeyInput&) const = default;

    void toJson(Json::Writer& out) const;
    static KeyInput fromJson(const Json::Value& value);
};

} // namespace corvelle
