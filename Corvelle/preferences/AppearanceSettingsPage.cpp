/*
 * Builds the wheel's appearance controls and keeps them in step with the stored configuration. The
 * constructor and its two row builders create the widgets once, and refresh then copies the
 * configuration, the colours and the reduced-transparency state into them. Edits travel the other
 * way: a control hands the model a small function that changes one field, and the model's changed
 * signal brings the page back to refresh. Because refresh uses the member pointers without
 * checking them, it must not run before the widgets exist.
 */
#include "preferences/AppearanceSettingsPage.h"

#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsFormSection.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsSlider.h"
#include "kit/SettingsText.h"
#include "kit/SettingsToggle.h"
#include "kit/UiEnvironment.h"
#include "preferences/GlassOpacityPreview.h"
#include "preferences/PreferencesModel.h"
#include "preferences/PreferencesText.h"
#include "store/Store.h"
#include "wheel/WheelStyleCards.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// Pairs each mode with its title in the order allCases gives, so a mode added there appears in the
// control with no change here.
QList<SettingsSegmentedControl::Option<AppearanceMode>> colorModes() {
    QList<SettingsSegmentedControl::Option<AppearanceMode>> options;
    for (const AppearanceMode mode : AppearanceMode::allCases()) {
        options.append({mode, mode.title()});
    }
    return options;
}

} // namespace

AppearanceSettingsPage::AppearanceSettingsPage(PreferencesModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    auto* styles = new SettingsFormSection(QStringLiteral("轮盘样式"), this);
    // The first two functions are a reader and a writer: one looks up the style in the store
    // whenever it is called, the other asks the model to change that single field.
    styleCards_ = new WheelStyleCards(
        {[this] { return model_.store().config().wheelStyle; },
         [this](const WheelStyle& style) {
             // The edit captures the style by value, so it does not depend on the reference
             // parameter still being valid when the edit runs.
             model_.changeConfiguration(
                 [style](Configuration& configuration) { configuration.wheelStyle = style; });
         }},
        {.accessibleName = [](WheelStyle style) { return QStringLiteral("选择轮盘样式：") + style.title(); },
         .accessibleValue =
             [](bool selected) { return selected ? QStringLiteral("已选择") : QStringLiteral("未选择"); }});
    styles->addRow(styleCards_);
    auto* descriptionRow = new QWidget;
    auto* description = new QHBoxLayout(descriptionRow);
    description->setContentsMargins(0, 0, 0, 0);
    description->setSpacing(12);
    // Starts empty; refresh fills in the description of the chosen style. With stretch 1 in the
    // row it takes the spare width, and the preview button keeps its own size.
    description_ = settingsLabel(QString(), 12, QFont::Normal, true, descriptionRow);
    description->addWidget(description_, 1, Qt::AlignVCenter);
    previewButton_ = new SettingsActionButton(QStringLiteral("预览布局"), {Tone::secondary, Size::compact},
                                              descriptionRow);
    previewButton_->setSymbol(QStringLiteral("play"));
    connect(previewButton_, &QAbstractButton::clicked, this, [this] { model_.actions().preview(); });
    description->addWidget(previewButton_, 0, Qt::AlignVCenter);
    styles->addRow(descriptionRow);
    layout->addWidget(styles);

    auto* material = new SettingsFormSection(QStringLiteral("颜色与材质"), this);
    auto* colorModeRow = new QWidget;
    auto* colorMode = new QHBoxLayout(colorModeRow);
    colorMode->setContentsMargins(0, 0, 0, 0);
    colorMode->setSpacing(12);
    colorModeTitle_ = settingsLabel(QStringLiteral("颜色模式"), 14, QFont::Normal, false, colorModeRow);
    colorMode->addWidget(colorModeTitle_, 0, Qt::AlignVCenter);
    // The stretch absorbs the spare width, which keeps the title at the left edge and the
    // fixed-width control at the right.
    colorMode->addStretch(1);
    colorMode_ = new SettingsSegmentedControl(
        QStringLiteral("颜色模式"),
        Binding<AppearanceMode>{[this] { return model_.store().config().appearance; },
                                [this](const AppearanceMode& mode) {
                                    model_.changeConfiguration([mode](Configuration& configuration) {
                                        configuration.appearance = mode;
                                    });
                                }},
        colorModes(), colorModeRow);
    colorMode_->setFixedWidth(280);
    colorMode->addWidget(colorMode_, 0, Qt::AlignVCenter);
    material->addRow(colorModeRow);
    // These two builders also set the member pointers that refresh works on, so they have to run
    // before the first refresh below.
    material->addRow(makeGlassRow());
    material->addRow(makeOpacityRow());

    // Holds the note and the miniature together, so that refresh can show or hide both with one
    // call.
    previewBlock_ = new QWidget;
    auto* preview = new QVBoxLayout(previewBlock_);
    preview->setContentsMargins(0, 4, 0, 4);
    preview->setSpacing(14);
    previewNote_ = settingsLabel(QString(), 12, QFont::Normal, true, previewBlock_);
    preview->addWidget(previewNote_);
    glassPreview_ = new GlassOpacityPreview(
        model_.store(), [this] { model_.actions().preview(); }, previewBlock_);
    preview->addWidget(glassPreview_);
    material->addRow(previewBlock_);
    layout->addWidget(material);
    layout->addStretch(1);

    // Two sources can make the page stale: the model for the configuration, and the shared
    // environment for colours and reduced transparency. Both lead to the same full refresh.
    connect(&model_, &PreferencesModel::changed, this, &AppearanceSettingsPage::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &AppearanceSettingsPage::refresh);
    // The signals report later changes only, so this call gives the controls their first values.
    // It stays last because it touches widgets from every section above.
    refresh();
}

// Returns the row without a parent, for the caller to place in a section, and keeps the title,
// caption and switch in members for refresh.
QWidget* AppearanceSettingsPage::makeGlassRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    glassTitle_ = settingsLabel(QStringLiteral("液态玻璃轮盘"), 14, QFont::Normal, false, row);
    texts->addWidget(glassTitle_);
    glassCaption_ = settingsLabel(QStringLiteral("为轮盘添加通透的玻璃材质。"), 12, QFont::Normal, true, row);
    texts->addWidget(glassCaption_);
    layout->addLayout(texts, 1);
    glassToggle_ = new SettingsToggle(QString(), row);
    glassToggle_->setAccessibleName(QStringLiteral("液态玻璃轮盘"));
    glassToggle_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QString help = QStringLiteral("六种样式均支持液态玻璃。关闭后使用经典磨砂外观。");
    // The casts give the braced list one element type, which the loop needs because the labels and
    // the switch have different pointer types. Pointing at any of the three shows the same help.
    for (QWidget* part : {static_cast<QWidget*>(glassTitle_), static_cast<QWidget*>(glassCaption_),
                          static_cast<QWidget*>(glassToggle_)}) {
        part->setToolTip(plainToolTip(help));
    }
    // Listens to clicked, which setChecked does not emit. When refresh sets the switch from the
    // configuration, nothing is therefore written back.
    connect(glassToggle_, &QAbstractButton::clicked, this, [this](bool on) {
        model_.changeConfiguration(
            [on](Configuration& configuration) { configuration.liquidGlassEnabled = on; });
    });
    layout->addWidget(glassToggle_, 0, Qt::AlignVCenter);
    return row;
}

QWidget* AppearanceSettingsPage::makeOpacityRow() {
    opacityRow_ = new QWidget;
    auto* layout = new QHBoxLayout(opacityRow_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* slider = new QHBoxLayout;
    slider->setSpacing(12);
    opacityTitle_ = settingsLabel(QStringLiteral("玻璃不透明度"), 14, QFont::Normal, false, opacityRow_);
    opacityTitle_->setFixedWidth(110);
    slider->addWidget(opacityTitle_, 0, Qt::AlignVCenter);
    // The slider works in the same fraction as glassOpacity, from 0.2 to 1.0; the 80% named on the
    // reset button is 0.8 on this scale.
    opacitySlider_ = new SettingsSlider(0.2, 1.0, opacityRow_);
    opacitySlider_->setAccessibleName(QStringLiteral("玻璃不透明度"));
    connect(opacitySlider_, &SettingsSlider::moved, this, [this](double opacity) {
        model_.changeConfiguration(
            [opacity](Configuration& configuration) { configuration.glassOpacity = opacity; });
    });
    slider->addWidget(opacitySlider_, 1, Qt::AlignVCenter);
    opacityValue_ = settingsLabel(QString(), 12, QFont::Normal, false, opacityRow_);
    QFont monospaced = opacityValue_->font();
    // Replaces only the font families, so the label keeps its size and weight. Digits of equal
    // width, the fixed label width and the right alignment together stop the slider from shifting
    // as the value changes.
    monospaced.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    opacityValue_->setFont(monospaced);
    opacityValue_->setFixedWidth(55);
    opacityValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider->addWidget(opacityValue_, 0, Qt::AlignVCenter);
    layout->addLayout(slider, 1);

    opacityReset_ = new SettingsActionButton(QStringLiteral("恢复默认不透明度：80%"),
                                             {Tone::quiet, Size::icon}, opacityRow_);
    opacityReset_->setSymbol(QStringLiteral("arrow.counterclockwise"), 12);
    // The 80% is plain text here and in the button's title above, while the value itself comes
    // from resetGlassOpacity. If that default changes, both strings must change with it.
    opacityReset_->setToolTip(plainToolTip(QStringLiteral("恢复默认不透明度（80%）")));
    connect(opacityReset_, &QAbstractButton::clicked, this, [this] { model_.resetGlassOpacity(); });
    layout->addWidget(opacityReset_, 0, Qt::AlignVCenter);
    return opacityRow_;
}

// Copies the current state into the existing widgets and creates none, so it can run as often as
// either signal fires.
void AppearanceSettingsPage::refresh() {
    const Configuration& config = model_.store().config();
    const UiEnvironment& environment = UiEnvironment::shared();
    const UiColors colors = environment.colors();
    const bool reduceTransparency = environment.reduceTransparency();

    styleCards_->refresh();
    description_->setText(config.wheelStyle.detail());
    colorMode_->refresh();
    glassToggle_->setChecked(config.liquidGlassEnabled);

    // The two conditions act differently. With glass off the row disappears; with glass on and
    // reduced transparency it stays visible but disabled, so the stored opacity can still be read,
    // and the note below explains that solid colours take priority.
    opacityRow_->setVisible(config.liquidGlassEnabled);
    opacityRow_->setEnabled(!reduceTransparency);
    opacitySlider_->setCurrentValue(config.glassOpacity);
    opacityValue_->setText(PreferencesText::opacityText(config.glassOpacity));
    previewBlock_->setVisible(config.liquidGlassEnabled);
    previewNote_->setText(reduceTransparency
                              ? QStringLiteral("系统已开启“减少透明度”，轮盘将优先使用实色背景。")
                              : QStringLiteral("数值越低越通透；图标和文字不受影响。"));

    // Text colours are set on each label rather than looked up while painting, so they are applied
    // again at every refresh. A new label has to join one of these two lists to follow a change of
    // colours.
    for (QLabel* label : {colorModeTitle_, glassTitle_, opacityTitle_}) {
        setTextColor(label, colors.primaryText);
    }
    for (QLabel* label : {description_, glassCaption_, opacityValue_, previewNote_}) {
        setTextColor(label, colors.secondaryText);
    }
}

} // namespace corvelle
