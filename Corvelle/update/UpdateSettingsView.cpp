#include "update/UpdateSettingsView.h"

#include "update/UpdateService.h"

namespace corvelle {

UpdateSettingsView::UpdateSettingsView(UpdateService& updates, QWidget* parent)
    : SettingsFormSection(QStringLiteral("软件更新"), parent), updates_(updates) {}

} // namespace corvelle
