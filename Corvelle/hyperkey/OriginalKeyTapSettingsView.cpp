#include "hyperkey/OriginalKeyTapSettingsView.h"

#include "kit/SettingsText.h"
#include "kit/SettingsToggle.h"
#include "kit/UiEnvironment.h"

#include <QVBoxLayout>

namespace corvelle {

OriginalKeyTapSettingsView::OriginalKeyTapSettingsView(Binding<bool> doubleTapOriginalKey, QWidget* parent)
    : QWidget(parent), doubleTapOriginalKey_(std::move(doubleTapOriginalKey)),
      toggle_(new SettingsToggle(QStringLiteral("连按两下，触发按键原功能"), this)),
      explanation_(settingsLabel(QString(), 12, QFont::Normal, true, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(toggle_);
    layout->addWidget(explanation_);
    connect(toggle_, &QAbstractButton::clicked, this, [this](bool checked) {
        doubleTapOriginalKey_.set(checked);
        refresh();
    });
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &OriginalKeyTapSettingsView::refresh);
    refresh();
}

QString OriginalKeyTapSettingsView::explanation() const {
    return explanation_->text();
}

void OriginalKeyTapSettingsView::refresh() {
    const bool on = doubleTapOriginalKey_.get();
    toggle_->setChecked(on);
    explanation_->setText(
        on ? QStringLiteral("连按两下当前超级键，使用它原本的功能；按住时继续用作超级键。")
           : QStringLiteral("关闭后，连按两下不会触发原功能；停用超级键可恢复原按键的正常使用。"));
    setTextColor(explanation_, UiEnvironment::shared().colors().secondaryText);
}

} // namespace corvelle
