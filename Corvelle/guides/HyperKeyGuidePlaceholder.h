#pragma once

#include <QWidget>

#include <functional>

namespace corvelle {

class NoticeSheet;
class Store;

// What stands in for the hyper-key guide until it is built: a short sheet with its three ways out. Its
// presenter closes it when the store stops asking for the guide.
struct HyperKeyGuidePlaceholder {
    // Switches the hyper key on with the trust as it is now, if the store still asks for the guide.
    std::function<void()> onEnable;
    std::function<void()> onCancel;
    // Called once the guide has switched to the ordinary chord.
    std::function<void()> onUseOrdinaryShortcut;

    NoticeSheet* make(Store& store, QWidget* parent) const;
};

} // namespace corvelle
