#pragma once

#include "kit/SettingsFormSection.h"

namespace corvelle {

class UpdateService;

// The form section "软件更新" of the self-update service. This build's service offers no check yet, so the
// section shows its header alone.
class UpdateSettingsView : public SettingsFormSection {
    Q_OBJECT

public:
    explicit UpdateSettingsView(UpdateService& updates, QWidget* parent = nullptr);

    UpdateService& updates() const { return updates_; }

private:
    UpdateService& updates_;
};

} // namespace corvelle
