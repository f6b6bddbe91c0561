#include "update/UpdateSettingsView.h"

#include "BundleInfo.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsText.h"
#include "kit/SettingsToggle.h"
#include "kit/SymbolLine.h"
#include "kit/UiEnvironment.h"
#include "update/UpdateService.h"

#include <QHBoxLayout>
#include <QLocale>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// The leading widget, a flexible space and the trailing one, centred vertically.
QWidget* row(QWidget* leading, QWidget* trailing) {
    auto* made = new QWidget;
    auto* layout = new QHBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(leading, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(trailing, 0, Qt::AlignVCenter);
    return made;
}

} // namespace

UpdateSettingsView::UpdateSettingsView(UpdateService& updates, QWidget* parent)
    : UpdateSettingsView(updates, BundleInfo::main(), parent) {}

UpdateSettingsView::UpdateSettingsView(UpdateService& updates, const BundleInfo& bundle, QWidget* parent)
    : SettingsFormSection(QStringLiteral("软件更新"), parent), updates_(updates) {
    versionTitle_ = settingsLabel(QStringLiteral("当前版本"), 14, QFont::Normal, false, nullptr);
    version_ = settingsLabel(
        bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("开发版本")), 14,
        QFont::Normal, false, nullptr);
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addRow(row(versionTitle_, version_));

    automatic_ = new SettingsToggle(QStringLiteral("自动提示更新"));
    automatic_->setFont(kit::systemFont(14, QFont::Normal));
    // The switch shows what the service reports afterwards, not what was clicked.
    connect(automatic_, &QAbstractButton::clicked, this, [this](bool on) {
        updates_.setAutomaticallyChecksForUpdates(on);
        refresh();
    });
    addRow(automatic_);

    caption_ = settingsLabel(
        QStringLiteral("启动后及运行期间每天查询更新，并携带保存在本机的随机安装标识，用于统计去重活跃安装数"
                       "。此开关仅控制新版提示，关闭后仍会静默查询。下载和安装始终由你确认。"),
        12, QFont::Normal, true, nullptr);
    addRow(caption_);

    message_ = settingsLabel(QString(), 12, QFont::Normal, true, nullptr);
    addRow(message_);

    available_ = settingsLabel(QString(), 14, QFont::Normal, true, nullptr);
    availableRow_ = symbolLine(QStringLiteral("arrow.down.circle"), available_, 14, 0, nullptr);
    addRow(availableRow_);

    check_ = new SettingsActionButton(QStringLiteral("检查更新…"), {Tone::secondary, Size::regular});
    connect(check_, &QAbstractButton::clicked, this, [this] { updates_.checkForUpdates(); });
    lastCheck_ = settingsLabel(QString(), 12, QFont::Normal, false, nullptr);
    addRow(row(check_, lastCheck_));

    connect(&updates_, &UpdateService::changed, this, &UpdateSettingsView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &UpdateSettingsView::refresh);
    refresh();
}

void UpdateSettingsView::refresh() {
    const UiColors colors = UiEnvironment::shared().colors();
    setTextColor(versionTitle_, colors.primaryText);
    setTextColor(version_, colors.secondaryText);
    setTextColor(caption_, colors.secondaryText);
    setTextColor(message_, colors.secondaryText);
    setLineColor(availableRow_, colors.primaryText);
    setTextColor(lastCheck_, colors.secondaryText);

    automatic_->setChecked(updates_.automaticallyChecksForUpdates());
    automatic_->setEnabled(updates_.isRunning());
    automatic_->update();

    const std::optional<QString>& message = updates_.availabilityMessage();
    message_->setText(message.value_or(QString()));
    message_->setVisible(message.has_value());

    const std::optional<QString>& version = updates_.availableVersion();
    available_->setText(QStringLiteral("发现新版本 ") + version.value_or(QString()));
    availableRow_->setVisible(version.has_value());

    const QString title = version ? QStringLiteral("查看更新…") : QStringLiteral("检查更新…");
    check_->setText(title);
    check_->setAccessibleName(title);
    check_->setEnabled(updates_.canCheckForUpdates());

    const std::optional<QDateTime>& checked = updates_.lastUpdateCheckDate();
    if (checked) {
        const QLocale locale;
        const QDateTime local = checked->toLocalTime();
        lastCheck_->setText(QStringLiteral("上次检查：") +
                            locale.toString(local.date(), QLocale::ShortFormat) + u' ' +
                            locale.toString(local.time(), QLocale::ShortFormat));
    }
    lastCheck_->setVisible(checked.has_value());
}

} // namespace corvelle
