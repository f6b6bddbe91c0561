#include "settings/LaunchItemPickerDraft.h"

namespace corvelle {

LaunchItemPickerDraft::LaunchItemPickerDraft(const std::optional<LaunchItem>& item) {
    if (!item) {
        return;
    }
    kind = item->kind;
    switch (item->kind) {
    case LaunchItem::Kind::application:
        application = item;
        break;
    case LaunchItem::Kind::folder:
        folder = item;
        break;
    case LaunchItem::Kind::website:
        websiteName = item->name;
        websiteAddress = item->target;
        break;
    }
}

std::optional<LaunchItem> LaunchItemPickerDraft::item() const {
    switch (kind) {
    case LaunchItem::Kind::application:
        return application;
    case LaunchItem::Kind::folder:
        return folder;
    case LaunchItem::Kind::website:
        return LaunchItem::website(websiteName, websiteAddress);
    }
    Q_UNREACHABLE();
}

bool LaunchItemPickerDraft::websiteAddressIsInvalid(bool attemptedWebsiteSave) const {
    return (attemptedWebsiteSave || !websiteAddress.trimmed().isEmpty()) && !item();
}

} // namespace corvelle
