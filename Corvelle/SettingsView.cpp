/*
 * Keeps references to the store and services, which must outlive the view, and takes over the
 * actions.
 */
#include "SettingsView.h"

namespace corvelle {

SettingsView::SettingsView(Store& store, UpdateService& updates, SupportService& support, Actions actions,
                           QWidget* parent)
    : QWidget(parent), store_(store), updates_(updates), support_(support), actions_(std::move(actions)) {}

} // namespace corvelle
