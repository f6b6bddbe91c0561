#pragma once

#include "settings/LaunchItem.h"

#include <QString>

#include <optional>

namespace corvelle {

// The choices of the launch-item picker until the user saves. The three pages keep their fields side by side,
// so switching the kind loses nothing; only the current kind's fields make the item.
struct LaunchItemPickerDraft {
    LaunchItem::Kind kind = LaunchItem::Kind::application;
    std::optional<LaunchItem> application;
    std::optional<LaunchItem> folder;
    QString websiteName;
    QString websiteAddress;

    // The draft for a direction's current entry: its kind's page, with the entry in that page's fields.
    explicit LaunchItemPickerDraft(const std::optional<LaunchItem>& item = std::nullopt);

    // What saving would store; none while the current page has no acceptable choice.
    std::optional<LaunchItem> item() const;
    // Whether the address line shows the error: after a refused save, or while a typed address is refused.
    bool websiteAddressIsInvalid(bool attemptedWebsiteSave) const;

    bool operator==(const LaunchItemPickerDraft&) const = default;
};

} // namespace corvelle
