/*
 * Builds the guide's last step once and then only updates it: the constructor creates the widgets
 * for both inputs, and refresh, run at its end and on each change of the model, fills in the texts
 * and shows the half that fits the chosen input. The page keeps no copy of the draft or the trust;
 * it reads both from the model, and its links call the model, whose signal leads back to refresh.
 * In review the links, the note and the help section are not created.
 */
#include "guides/FirstRunPermissionPage.h"

#include "guides/FirstRunModel.h"
#include "guides/FirstRunParts.h"
#include "guides/PermissionFreeUsageNotice.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolLine.h"
#include "kit/UiEnvironment.h"
#include "wheel/WheelStyleSwatch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvelle {

// The size fits the knob drawn in paintEvent: 2 above, 14 for the knob and 2 below make 18.
PermissionSwitchPicture::PermissionSwitchPicture(QWidget* parent) : QWidget(parent) {
    setFixedSize(33, 18);
}

void PermissionSwitchPicture::setOn(bool on) {
    on_ = on;
    update();
}

// On, the knob starts at 33 - 2 - 14 = 17 and ends 2 short of the right edge; off, it starts at 2.
// A new widget size keeps the track in shape, but the knob's 14 and 2 have to be changed by hand.
void PermissionSwitchPicture::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(on_ ? colors.accent : kit::withOpacity(colors.secondaryText, 0.3));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.setBrush(Qt::white);
    const qreal knob = 14;
    const qreal x = on_ ? track.width() - 2 - knob : 2;
    painter.drawEllipse(QRectF(x, 2, knob, knob));
}

FirstRunPermissionPage::FirstRunPermissionPage(FirstRunModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    const bool review = model_.reviewOnly();
    const UiColors colors = UiEnvironment::shared().colors();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    // The plate takes a function and not a colour, so its fill is looked up at each paint. The
    // transparent outline leaves it without a border.
    auto* summary = new firstrun::Plate(
        12,
        [](const UiColors& scheme) {
            return std::pair{scheme.cardFill, QColor(Qt::transparent)};
        },
        this);
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(13, 13, 13, 13);
    summaryRow->setSpacing(14);
    swatch_ = new WheelStyleSwatch(model_.draft().wheelStyle, summary);
    summaryRow->addWidget(swatch_, 0, Qt::AlignVCenter);
    auto* summaryTexts = new QVBoxLayout;
    summaryTexts->setSpacing(6);
    // Equal stretches above and below keep the two lines centred beside the swatch, whatever its
    // height.
    summaryTexts->addStretch(1);
    // Created empty, like the key summary and the state caption; refresh supplies the text, so it
    // has to run before the page is shown.
    styleTitle_ = settingsLabel(QString(), 14, QFont::Medium, false, summary);
    summaryTexts->addWidget(styleTitle_);
    keySummary_ = settingsLabel(QString(), 12, QFont::Normal, false, summary);
    setTextColor(keySummary_, colors.secondaryText);
    summaryTexts->addWidget(keySummary_);
    summaryTexts->addStretch(1);
    summaryRow->addLayout(summaryTexts, 1);
    layout->addWidget(summary);

    layout->addWidget(
        firstrun::note(QStringLiteral("首次使用时，轮盘会优先填入最近使用的 8 "
                                      "个应用。完成引导后，可在主界面点击扇区，手动更换对应应用。"),
                       this));

    // The explanation for the ordinary chord has a container of its own, so refresh can hide it
    // with one call and the layout closes the gap.
    ordinaryUsage_ = new QWidget(this);
    auto* usage = new QVBoxLayout(ordinaryUsage_);
    usage->setContentsMargins(0, 4, 0, 4);
    usage->setSpacing(12);
    for (const auto& [symbol, text] :
         {std::pair{QStringLiteral("cursorarrow.motionlines"), QStringLiteral("按住呼出，选择后松开")},
          std::pair{QStringLiteral("escape"), QStringLiteral("按 Esc 关闭轮盘，放弃本次选择")}}) {
        QWidget* line =
            symbolLine(symbol, settingsLabel(text, 13, QFont::Normal, false, nullptr), 13, 0, ordinaryUsage_);
        setLineColor(line, colors.primaryText);
        usage->addWidget(line);
    }
    usage->addWidget(firstrun::note(
        QStringLiteral(
            "进入后可在偏好设置中更改呼出按键，也可在主页“应用快捷键”为应用设置专属组合，无需额外授权。"),
        ordinaryUsage_));
    layout->addWidget(ordinaryUsage_);

    // Everything that concerns the hyper key goes into this container, its counterpart to
    // ordinaryUsage_. A widget added to the page's own layout instead would show for both inputs.
    hyperKeyParts_ = new QWidget(this);
    auto* parts = new QVBoxLayout(hyperKeyParts_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(18);
    parts->addWidget(new PermissionFreeUsageNotice(hyperKeyParts_));
    // Both links change the draft or finish the guide, which a review must not do. Leaving them
    // out means refresh has to test links_ before using it.
    if (!review) {
        links_ = new QWidget(hyperKeyParts_);
        auto* row = new QHBoxLayout(links_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        customize_ = new firstrun::LinkButton(QStringLiteral("自定义轮盘快捷键"), links_);
        connect(customize_, &QAbstractButton::clicked, this, [this] { model_.customizeWheelShortcut(); });
        row->addWidget(customize_);
        applicationShortcuts_ = new firstrun::LinkButton(QStringLiteral("设置应用快捷键"), links_);
        connect(applicationShortcuts_, &QAbstractButton::clicked, this,
                [this] { model_.setUpApplicationShortcuts(); });
        row->addWidget(applicationShortcuts_);
        row->addStretch(1);
        parts->addWidget(links_);
    }

    // A drawing of the row to look for in the system settings: the list's name and the state
    // above, the application with its switch below. The switch follows the trust and is not a
    // control.
    auto* picture = new QVBoxLayout;
    picture->setSpacing(10);
    auto* captions = new QHBoxLayout;
    // The list's name depends only on the system version, so it is set once here and refresh
    // leaves it alone.
    listCaption_ =
        settingsLabel(FirstRunModel::permissionListName(), 11, QFont::Normal, false, hyperKeyParts_);
    setTextColor(listCaption_, colors.secondaryText);
    captions->addWidget(listCaption_);
    captions->addStretch(1);
    stateCaption_ = settingsLabel(QString(), 11, QFont::Normal, false, hyperKeyParts_);
    setTextColor(stateCaption_, colors.secondaryText);
    captions->addWidget(stateCaption_);
    picture->addLayout(captions);
    settingsRow_ = new firstrun::Plate(
        10,
        [](const UiColors& scheme) {
            return std::pair{kit::withOpacity(scheme.primaryText, 0.035), QColor(Qt::transparent)};
        },
        hyperKeyParts_);
    auto* settings = new QHBoxLayout(settingsRow_);
    settings->setContentsMargins(14, 14, 14, 14);
    settings->setSpacing(10);
    settings->addWidget(new firstrun::ApplicationIcon(25, settingsRow_));
    settings->addWidget(settingsLabel(QStringLiteral("Corvelle"), 13, QFont::Normal, false, settingsRow_));
    settings->addStretch(1);
    switch_ = new PermissionSwitchPicture(settingsRow_);
    settings->addWidget(switch_);
    picture->addWidget(settingsRow_);
    parts->addLayout(picture);

    QWidget* privacy = symbolLine(QStringLiteral("checkmark.shield"),
                                  settingsLabel(QStringLiteral("按键处理在本机完成，不保存或上传输入文字。"),
                                                11.5, QFont::Normal, false, nullptr),
                                  11.5, 0, hyperKeyParts_);
    setLineColor(privacy, colors.secondaryText);
    parts->addWidget(privacy);

    // The waiting note and the help with granting the permission serve a running setup, so review
    // goes without them.
    if (!review) {
        note_ = firstrun::note(QString(), hyperKeyParts_);
        parts->addWidget(note_);
        // The help column is built first and then handed to the disclosure, which takes its
        // content as an argument.
        auto* help = new QWidget;
        auto* helpColumn = new QVBoxLayout(help);
        helpColumn->setContentsMargins(0, 8, 0, 0);
        helpColumn->setSpacing(10);
        helpColumn->addWidget(firstrun::note(
            QStringLiteral(
                "若列表里已开启 "
                "Corvelle，应用却仍提示未授权，请先用减号移除旧条目，再用加号添加当前应用，并重新开启开关。"),
            help));
        reveal_ = new firstrun::LinkButton(QStringLiteral("在文件管理器中定位当前应用"), help);
        connect(reveal_, &QAbstractButton::clicked, this, [this] { model_.revealApplication(); });
        helpColumn->addWidget(reveal_);
        trouble_ = new SettingsDisclosure(QStringLiteral("授权遇到问题？"),
                                          QStringLiteral("找回系统设置中的 Corvelle 或重新检查权限"),
                                          std::nullopt, true, std::nullopt, help, hyperKeyParts_);
        parts->addWidget(trouble_);
    }
    layout->addWidget(hyperKeyParts_);

    // The model is the only source of updates: changes in the store reach the page through it,
    // recording included. The first refresh has to come after all the widgets it writes to exist.
    connect(&model_, &FirstRunModel::changed, this, &FirstRunPermissionPage::refresh);
    refresh();
}

void FirstRunPermissionPage::refresh() {
    const FirstRunDraft& draft = model_.draft();
    // The input decides between the two containers, so exactly one of them is visible. The hidden
    // one is still updated and is current when the user switches back.
    const bool hyper = draft.input == FirstRunInput::superKey;
    const bool granted = model_.permissionGranted();
    swatch_->setStyle(draft.wheelStyle);
    styleTitle_->setText(draft.wheelStyle.title());
    keySummary_->setText(model_.keySummary());
    ordinaryUsage_->setVisible(!hyper);
    hyperKeyParts_->setVisible(hyper);
    // The links are absent in review. While keys are being recorded they are disabled, as both
    // would leave this step in the middle of a capture.
    if (links_ != nullptr) {
        links_->setEnabled(!model_.isRecording());
    }
    // Without the permission the caption calls the row an illustration, so the drawn switch is not
    // taken for a real one.
    stateCaption_->setText(granted ? QStringLiteral("已授权") : QStringLiteral("系统设置示意"));
    switch_->setOn(granted);
    // The drawn switch has no text, so the row's accessible name carries both the instruction and
    // the current state.
    settingsRow_->setAccessibleName(QStringLiteral("在系统设置的") + FirstRunModel::permissionListName() +
                                    QStringLiteral("中开启 Corvelle。") +
                                    (granted ? QStringLiteral("当前已授权") : QStringLiteral("当前未授权")));
    // The note exists only outside review. It is hidden when the model has nothing to say, which
    // happens once the permission is granted and no request is pending, so it leaves no empty line
    // in the column.
    if (note_ != nullptr) {
        const std::optional<QString> note = model_.permissionNote();
        note_->setVisible(note.has_value());
        note_->setText(note.value_or(QString()));
    }
}

} // namespace corvelle
