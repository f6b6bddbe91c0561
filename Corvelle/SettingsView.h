#pragma once

#include <QWidget>

#include <functional>

namespace corvelle {

class Store;
class SupportService;
class UpdateService;

// The main window's content. It observes the store and the services, never owns them.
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

private:
    Store& store_;
    UpdateService& updates_;
    SupportService& support_;
    Actions actions_;
};

} // namespace corvelle
