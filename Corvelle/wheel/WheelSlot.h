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
    // The store's symbol, drawn instead of the icon: a web page's, or the fallback for a file without a
    // picture.
    std::optional<QString> symbolName;

    bool operator==(const WheelSlot& other) const {
        return item == other.item && name == other.name && icon.cacheKey() == other.icon.cacheKey() &&
               symbolName == other.symbolName;
    }
};

using WheelSlots = std::array<WheelSlot, 8>;

} // namespace corvelle
