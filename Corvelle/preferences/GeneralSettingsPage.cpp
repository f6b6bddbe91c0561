/*
 * Stacks the login, update, analytics and reset sections in one column and keeps the login and
 * reset rows in step with the model. Clicks go to PreferencesModel and change nothing here
 * directly; the result comes back through its changed() signal, which runs refresh(). A change of
 * the UI environment takes the same way, so colours and state are set in one place. The update and
 * analytics sections are separate views that refresh() does not touch.
 */
#include "preferences/GeneralSettingsPage.h"

#include "analytics/AnalyticsSettingsView.h"
#include "kit/ActivityIndicator.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsFormSection.h"
#include "kit/SettingsText.h"
#include "kit/SettingsToggle.h"
#include "kit/UiEnvironment.h"
#include "preferences/PreferencesModel.h"
#include "store/Store.h"
#include "update/UpdateSettingsView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

} // namespace

// The click handlers reach the model through the stored reference, so it must outlive the page.
GeneralSettingsPage::GeneralSettingsPage(PreferencesModel& model, UpdateService& updates, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    auto* start = new SettingsFormSection(QStringLiteral("启动"), this);
    loginToggle_ = new SettingsToggle(QStringLiteral("登录时启动 Corvelle"));
    loginToggle_->setFont(kit::systemFont(14, QFont::Normal));
    // The switch shows what the desktop reports afterwards, not what was clicked.
    connect(loginToggle_, &QAbstractButton::clicked, this, [this](bool on) {
        // The click has already flipped the switch. If registering fails and the status is not
        // enabled, loginEnabled() is false and refresh() flips it back.
        model_.setLogin(on);
        refresh();
    });
    start->addRow(loginToggle_);
    // Built once and kept in the section; refresh() shows it while the login item waits for
    // approval and hides it otherwise.
    approvalRow_ = new QWidget;
    auto* approval = new QHBoxLayout(approvalRow_);
    approval->setContentsMargins(0, 0, 0, 0);
    approval->setSpacing(12);
    approvalText_ =
        settingsLabel(QStringLiteral("请在系统设置中允许登录启动。"), 14, QFont::Normal, true, approvalRow_);
    approval->addWidget(approvalText_, 1, Qt::AlignVCenter);
    openSettings_ =
        new SettingsActionButton(QStringLiteral("打开设置"), {Tone::secondary, Size::regular}, approvalRow_);
    connect(openSettings_, &QAbstractButton::clicked, this, [this] { model_.openLoginSettings(); });
    approval->addWidget(openSettings_, 0, Qt::AlignVCenter);
    start->addRow(approvalRow_);
    layout->addWidget(start);

    updates_ = new UpdateSettingsView(updates, this);
    layout->addWidget(updates_);
    analytics_ = new AnalyticsSettingsView(model_.store().analytics(), model_.store().config(), this);
    layout->addWidget(analytics_);

    auto* reset = new SettingsFormSection(QStringLiteral("重置"), this);
    reset->addRow(makeResetRow());
    layout->addWidget(reset);
    // Takes the spare height, so the sections stay together at the top.
    layout->addStretch(1);

    connect(&model_, &PreferencesModel::changed, this, &GeneralSettingsPage::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &GeneralSettingsPage::refresh);
    // Comes last because refresh() uses the widgets made above without checking them.
    refresh();
}

// Puts the indicator and the button side by side at the right end. refresh() shows one of them at
// a time, so they appear to share one place.
QWidget* GeneralSettingsPage::makeResetRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    resetTitle_ = settingsLabel(QStringLiteral("重置设置"), 14, QFont::Normal, false, row);
    texts->addWidget(resetTitle_);
    resetCaption_ =
        settingsLabel(QStringLiteral("恢复默认设置，并重新开始首次使用引导。"), 12, QFont::Normal, true, row);
    texts->addWidget(resetCaption_);
    layout->addLayout(texts, 1);
    resetProgress_ = new ActivityIndicator(row);
    layout->addWidget(resetProgress_, 0, Qt::AlignVCenter);
    resetButton_ =
        new SettingsActionButton(QStringLiteral("重置设置…"), {Tone::destructive, Size::regular}, row);
    // Only raises the flag that asks for confirmation; the reset itself runs in
    // PreferencesModel::reset().
    connect(resetButton_, &QAbstractButton::clicked, this, [this] { model_.setConfirmingReset(true); });
    layout->addWidget(resetButton_, 0, Qt::AlignVCenter);
    return row;
}

void GeneralSettingsPage::refresh() {
    const UiColors colors = UiEnvironment::shared().colors();
    // setChecked() does not emit clicked(), so following the model here cannot call setLogin()
    // again.
    loginToggle_->setChecked(model_.loginEnabled());
    loginToggle_->update();
    approvalRow_->setVisible(model_.loginNeedsApproval());
    const bool resetting = model_.isResetting();
    // While a reset runs the indicator replaces the button, which also keeps the button from being
    // clicked a second time.
    resetProgress_->setVisible(resetting);
    resetButton_->setVisible(!resetting);
    resetProgress_->setColor(colors.secondaryText);
    setTextColor(approvalText_, colors.secondaryText);
    setTextColor(resetTitle_, colors.primaryText);
    setTextColor(resetCaption_, colors.secondaryText);
}

} // namespace corvelle
