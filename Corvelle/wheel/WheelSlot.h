#pragma once

#include "settings/LaunchItem.h"

#include <QIcon>
#include <QString>

#include <array>
#include <optional>

namespace corvelle {

// One wheel slot as the views draw it: the entry, its display name and its icon from the store.
struct WheelSlot {
    std::optional<LaunchItem> item;
    QString name;
    QIcon icon;

    bool operator==(const WheelSlot& other) const {
        return item == other.item && name == other.name && icon.cacheKey() == other.icon.cacheKey();
    }
};

using WheelSlots = std::array<WheelSlot, 8>;

} // namespace corvelle
