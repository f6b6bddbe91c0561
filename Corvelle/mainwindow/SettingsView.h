#pragma once

#include "wheel/Direction.h"

#include <QWidget>

#include <functional>

namespace corvelle {

class Store;
class SupportService;
class UpdateService;
class WheelDiagram;

// The main window's content. It observes the store and the services, never owns them. For now it shows the
// wheel diagram, on which the slots are chosen and moved.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        // Shows the wheel's preview.
        std::function<void()> preview;
        std::function<void()> feedback;
        std::function<void()> showSupport;
        std::function<void()> showAbout;
    };

    SettingsView(Store& store, UpdateService& updates, SupportService& support, Actions actions,
                 QWidget* parent = nullptr);

    Store& store() const { return store_; }
    UpdateService& updates() const { return updates_; }
    SupportService& support() const { return support_; }
    const Actions& actions() const { return actions_; }
    WheelDiagram* diagram() const { return diagram_; }

private:
    void followEnvironment();

    Store& store_;
    UpdateService& updates_;
    SupportService& support_;
    Actions actions_;
    // The direction being edited.
    Direction direction_ = Direction::north;
    WheelDiagram* diagram_;
};

} // namespace corvelle
