#include "mainwindow/SettingsView.h"

#include "kit/UiEnvironment.h"
#include "wheel/WheelDiagram.h"

#include <QPalette>
#include <QVBoxLayout>

namespace corvelle {

SettingsView::SettingsView(Store& store, UpdateService& updates, SupportService& support, Actions actions,
                           QWidget* parent)
    : QWidget(parent), store_(store), updates_(updates), support_(support), actions_(std::move(actions)),
      diagram_(new WheelDiagram(
          store,
          Binding<Direction>{[this] { return direction_; }, [this](const Direction& d) { direction_ = d; }},
          this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(diagram_, 0, Qt::AlignCenter);
    setAutoFillBackground(true);
    followEnvironment();
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &SettingsView::followEnvironment);
}

void SettingsView::followEnvironment() {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, UiEnvironment::shared().colors().windowBackground);
    setPalette(colors);
}

} // namespace corvelle
