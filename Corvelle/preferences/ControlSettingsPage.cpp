/*
 * Builds the page for calling up the wheel, cancelling a choice, reselecting the frontmost
 * application and reaching the application shortcuts. The constructor assembles foldable rows
 * whose cards wrap the individual settings views, while the model holds whether each row is open.
 * Buttons and bindings pass the user's actions to the model, and refresh runs on changes of the
 * model or the UI environment to bring summaries, warnings, hints and colours up to date. The
 * helper classes are private to this file, so refresh casts plain widget pointers back to them,
 * which relies on the constructor having stored exactly those types.
 */
#include "preferences/ControlSettingsPage.h"

#include "hyperkey/HyperKeySettingsView.h"
#include "hyperkey/HyperKeyUsageHelpView.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsFormSection.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolLine.h"
#include "kit/UiEnvironment.h"
#include "preferences/OrdinaryShortcutSettings.h"
#include "preferences/PreferencesModel.h"
#include "store/Store.h"
#include "wheel/WheelActivationDelaySettingsView.h"
#include "wheel/WheelCancellationSettingsView.h"
#include "wheel/WheelCenterCancellationSettingsView.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// Shared by the fill and the hairline of a card, so that both follow the same corners.
constexpr qreal groupRadius = 10;
constexpr int groupPadding = 14;

// Gives the widget a vertical layout with no margins except an optional one at the bottom.
// Installing it makes the widget its owner, so callers may use the returned pointer but must not
// delete it.
QVBoxLayout* stack(QWidget* widget, int spacing, int bottom = 0) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, bottom);
    layout->setSpacing(spacing);
    return layout;
}

// The note beside a card's title, on a faint capsule.
class NoteCapsule : public QLabel {
public:
    NoteCapsule(const QString& text, QWidget* parent) : QLabel(text, parent) {
        // Plain text keeps a note that happens to look like markup from being interpreted.
        setTextFormat(Qt::PlainText);
        setFont(kit::systemFont(11, QFont::Normal));
        // The margins are part of the label's size, which leaves room for the capsule's rounded
        // ends around the text.
        setContentsMargins(8, 4, 8, 4);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before QLabel opens its own, since a widget can
            // have only one active painter at a time. The capsule goes first so that the text
            // lands on top of it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kit::withOpacity(UiEnvironment::shared().colors().primaryText, 0.045));
            // A radius of half the height makes the ends semicircles: a label 22 high gets a
            // radius of 11.
            painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        }
        QLabel::paintEvent(event);
    }
};

// A card inside an expanded row: its title (and note) over its content, on a faint fill with a hairline.
class ControlGroup : public QWidget {
public:
    // Without a note, no capsule is created and note_ stays null. The title keeps its place at the
    // left in both cases because of the stretch after it.
    ControlGroup(const QString& title, const std::optional<QString>& note, QWidget* content, QWidget* parent)
        : QWidget(parent) {
        QVBoxLayout* layout = stack(this, 14);
        layout->setContentsMargins(groupPadding, groupPadding, groupPadding, groupPadding);
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        title_ = settingsLabel(title, 13, QFont::DemiBold, false, this);
        header->addWidget(title_, 0, Qt::AlignVCenter);
        header->addStretch(1);
        if (note) {
            note_ = new NoteCapsule(*note, this);
            header->addWidget(note_, 0, Qt::AlignVCenter);
        }
        layout->addLayout(header);
        // The card becomes the parent of the content, so a view passed in without a parent is
        // deleted together with the card.
        content->setParent(this);
        layout->addWidget(content);
    }

    // The labels keep the colour they were given and need a new one here. The fill and the
    // hairline look up their colours while painting, so a repaint is enough for them.
    void refreshColors() {
        const UiColors colors = UiEnvironment::shared().colors();
        setTextColor(title_, colors.primaryText);
        if (note_ != nullptr) {
            setTextColor(note_, colors.secondaryText);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const UiColors colors = UiEnvironment::shared().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::withOpacity(colors.primaryText, 0.025));
        // The fill is drawn before the hairline, so the edge is not tinted by it.
        painter.drawPath(kit::roundedRect(rect(), groupRadius));
        kit::strokeInside(painter, rect(), groupRadius, colors.hairline, 0.5);
    }

private:
    QLabel* title_;
    QLabel* note_ = nullptr;
};

// A hairline across the card.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The temporary painter lives just for this statement, so painting has ended before the
        // event handler returns.
        QPainter(this).fillRect(rect(), UiEnvironment::shared().colors().hairline);
    }
};

// The row that leads to the application shortcuts: a plain button over the whole row.
class ApplicationShortcutsButton : public kit::KeyboardFocusButton {
public:
    // The visible text is the short title that paintEvent draws, while the accessible name states
    // the action. The row grows sideways, and its height follows from the width through
    // heightForWidth.
    explicit ApplicationShortcutsButton(QWidget* parent) : kit::KeyboardFocusButton(parent) {
        setText(QStringLiteral("应用快捷键"));
        setAccessibleName(QStringLiteral("管理应用快捷键"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    void setSummary(const QString& summary) {
        summary_ = summary;
        // Read as the row's value.
        setAccessibleDescription(summary);
        // A new summary may wrap onto a different number of lines, so the layout has to ask for
        // the height again; the repaint alone would keep the old size.
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    // Adds 7 above and below the text and never goes under 44. Text 28 high gives 42 and is raised
    // to 44; text 35.2 high gives 49.2 and is rounded up to 50, so that no fraction of a line is
    // cut off.
    int heightForWidth(int width) const override {
        return static_cast<int>(std::ceil(std::max(minimumHeight, textHeight(width) + 2 * padding)));
    }
    // The height is worked out for the suggested width of 320, where 320 - 36 - 50 leaves 234 for
    // the text.
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }
    QSize minimumSizeHint() const override { return {120, static_cast<int>(minimumHeight)}; }

protected:
    // The whole rectangle reacts, including the gaps between symbol, text and chevron.
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

    void paintEvent(QPaintEvent*) override {
        const UiColors colors = UiEnvironment::shared().colors();
        // A disabled row is painted at half opacity as a whole, so the individual colours below
        // need no disabled variants.
        kit::paintLayer(this, isEnabled() ? 1.0 : 0.5, [&](QPainter& painter) {
            const qreal width = this->width();
            // Must match the width used in textHeight; otherwise the summary could wrap
            // differently from what was measured and no longer fit the row.
            const qreal textWidth = std::max<qreal>(0, width - textLeft() - trailing());
            // Centres title and summary as one block: in a row 60 high, text 46 high starts at 7.
            const qreal top = (height() - textHeight(this->width())) / 2;
            const qreal symbolBox = SymbolIcon::boxSize(19);
            // Centres the symbol's box in its 24-wide column, whatever size boxSize returns for a
            // symbol of 19.
            SymbolIcon::paint(
                painter,
                QRectF((symbolFrame - symbolBox) / 2, (height() - symbolBox) / 2, symbolBox, symbolBox),
                u"command", colors.accent);
            const QFont title = kit::systemFont(14, QFont::Medium);
            painter.setFont(title);
            painter.setPen(colors.primaryText);
            const qreal titleHeight = QFontMetricsF(title).height();
            painter.drawText(QRectF(textLeft(), top, textWidth, titleHeight),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
            painter.setFont(summaryFont());
            painter.setPen(colors.secondaryText);
            // Only the width decides where the lines break. The text is aligned to the top, so a
            // rectangle reaching below the row does not move it.
            painter.drawText(QRectF(textLeft(), top + titleHeight + spacing, textWidth, height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, summary_);
            const qreal chevronBox = SymbolIcon::boxSize(11);
            // The chevron is centred in the last 18 units of the row, from 302 to 320 when the row
            // is 320 wide.
            SymbolIcon::paint(painter,
                              QRectF(width - chevronFrame + (chevronFrame - chevronBox) / 2,
                                     (height() - chevronBox) / 2, chevronBox, chevronBox),
                              u"chevron.right", colors.secondaryText);
            // The focus ring appears only for focus that the base class reports as
            // keyboard-visible, so focus alone does not draw it.
            if (hasFocus() && isKeyboardFocusVisible() && isEnabled()) {
                kit::strokeInside(painter, rect(), 6, kit::withOpacity(colors.accent, 0.65), 1.5);
            }
        });
    }

private:
    static constexpr qreal symbolFrame = 24;
    static constexpr qreal chevronFrame = 18;
    static constexpr qreal rowSpacing = 12;
    static constexpr qreal spacing = 5;
    static constexpr qreal padding = 7;
    static constexpr qreal minimumHeight = 44;

    static QFont summaryFont() { return kit::systemFont(12, QFont::Normal); }
    // The text starts after the symbol column and a gap: 24 + 12 = 36.
    static qreal textLeft() { return symbolFrame + rowSpacing; }
    // The space kept free on the right is 12 + 8 + 12 + 18 = 50, which covers the chevron column
    // and the gaps before it.
    static qreal trailing() { return rowSpacing + 8 + rowSpacing + chevronFrame; }

    // Measures the title line, the gap and the wrapped summary. The rectangle is 1e6 high so that
    // height never limits the wrapping, and the width is kept at 1 or more for very narrow rows.
    qreal textHeight(int width) const {
        const qreal textWidth = std::max<qreal>(1, width - textLeft() - trailing());
        const qreal summary = QFontMetricsF(summaryFont())
                                  .boundingRect(QRectF(0, 0, textWidth, 1e6),
                                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, summary_)
                                  .height();
        return QFontMetricsF(kit::systemFont(14, QFont::Medium)).height() + spacing + summary;
    }

    QString summary_;
};

// Returns the whole line and hands back its label through the reference, because refresh hides and
// colours the line but writes the message to the label.
QWidget* warningLine(QLabel*& text, QWidget* parent) {
    text = settingsLabel(QString(), 12, QFont::Normal, true, nullptr);
    return symbolLine(QStringLiteral("exclamationmark.triangle"), text, 12, 0, parent);
}

} // namespace

// The layout source is taken by value because it is needed twice: makeActivationContent gets a
// copy, and the cancellation view still uses this one afterwards.
ControlSettingsPage::ControlSettingsPage(PreferencesModel& model, AccessibilityTrust& trust,
                                         KeyboardLayout::Source layouts, QWidget* parent)
    : QWidget(parent), model_(model) {
    QVBoxLayout* layout = stack(this, 20);

    activationSection_ = new SettingsFormSection(std::nullopt, this);
    // The binding reads and writes the open state in the model, so the page keeps no copy of it,
    // and refresh can ask the same model whether the row is open.
    activationRow_ = new SettingsDisclosure(
        QStringLiteral("呼出轮盘"), model_.activationSummary(), QStringLiteral("keyboard"), true,
        Binding<bool>{[this] { return model_.showActivationSettings(); },
                      [this](const bool& show) { model_.setShowActivationSettings(show); }},
        makeActivationContent(trust, layouts));
    activationSection_->addRow(activationRow_);
    // The warnings and hints are rows of the section, outside the disclosure, so folding the
    // activation settings does not hide an active warning.
    shortcutIssue_ = warningLine(shortcutIssueText_, nullptr);
    activationSection_->addRow(shortcutIssue_);
    recoveryIssue_ = warningLine(recoveryIssueText_, nullptr);
    activationSection_->addRow(recoveryIssue_);
    activationSection_->addRow(makeHints());
    activationSection_->setFooter(QStringLiteral("超级键可用单键呼出；普通组合键无需额外权限。"));
    layout->addWidget(activationSection_);

    auto* cancellationSection = new SettingsFormSection(std::nullopt, this);
    auto* cancellationContent = new QWidget;
    QVBoxLayout* cancellationCards = stack(cancellationContent, 12, 6);
    cancellation_ = new WheelCancellationSettingsView(model_.store(), layouts);
    auto* keysAndMouse =
        new ControlGroup(QStringLiteral("按键与鼠标"), std::nullopt, cancellation_, cancellationContent);
    cancellationCards->addWidget(keysAndMouse);
    centerCancellation_ = new WheelCenterCancellationSettingsView(model_.store());
    auto* centre = new ControlGroup(QStringLiteral("回到中心取消"), std::nullopt, centerCancellation_,
                                    cancellationContent);
    cancellationCards->addWidget(centre);
    // Refresh casts every entry to ControlGroup without a check, so nothing else may be added. The
    // three activation cards were already added by makeActivationContent.
    groups_ << keysAndMouse << centre;
    cancellationRow_ = new SettingsDisclosure(
        QStringLiteral("放弃本次轮盘选择"), model_.cancellationSummary(), QStringLiteral("xmark.circle"),
        true,
        Binding<bool>{[this] { return model_.showCancellationSettings(); },
                      [this](const bool& show) { model_.setShowCancellationSettings(show); }},
        cancellationContent);
    cancellationSection->addRow(cancellationRow_);
    layout->addWidget(cancellationSection);

    auto* frontmostSection = new SettingsFormSection(std::nullopt, this);
    frontmostSection->addRow(makeFrontmostRow());
    layout->addWidget(frontmostSection);

    auto* shortcutsSection = new SettingsFormSection(std::nullopt, this);
    // Stored through a more general pointer, as the class is known only inside this file; refresh
    // casts it back to set the summary.
    applicationShortcuts_ = new ApplicationShortcutsButton(nullptr);
    connect(applicationShortcuts_, &QAbstractButton::clicked, this,
            [this] { model_.actions().showApplicationShortcuts(); });
    shortcutsSection->addRow(applicationShortcuts_);
    layout->addWidget(shortcutsSection);
    layout->addStretch(1);

    // Connected once all the widgets exist. The direct refresh that follows supplies the first
    // state, which neither signal would announce.
    connect(&model_, &PreferencesModel::changed, this, &ControlSettingsPage::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &ControlSettingsPage::refresh);
    refresh();
}

ControlSettingsPage::~ControlSettingsPage() = default;

// Builds the three cards inside the activation row and records them in groups_. It runs during
// construction and sets members that the first refresh uses.
QWidget* ControlSettingsPage::makeActivationContent(AccessibilityTrust& trust,
                                                    KeyboardLayout::Source layouts) {
    auto* content = new QWidget;
    QVBoxLayout* cards = stack(content, 12, 6);
    Store& store = model_.store();

    // A card takes a single content widget, so the settings, the divider and the help share this
    // one. The help and its divider stay separate members because refresh hides them as a pair.
    auto* hyperKey = new QWidget;
    QVBoxLayout* hyperKeyStack = stack(hyperKey, 12);
    hyperKeySettings_ = new HyperKeySettingsView(store, store.hyperKey(), trust, layouts, hyperKey);
    hyperKeyStack->addWidget(hyperKeySettings_);
    hyperKeyHelpDivider_ = new Divider(hyperKey);
    hyperKeyStack->addWidget(hyperKeyHelpDivider_);
    hyperKeyHelp_ = new HyperKeyUsageHelpView(store, hyperKey);
    hyperKeyStack->addWidget(hyperKeyHelp_);
    auto* hyperKeyCard =
        new ControlGroup(QStringLiteral("超级键"), QStringLiteral("需要系统授权"), hyperKey, content);
    cards->addWidget(hyperKeyCard);

    // This is the last use of the layout source in this function, so it is moved instead of
    // copied. Code added below must not read it, and this line has to stay after the hyper key
    // view above.
    ordinaryShortcut_ = new OrdinaryShortcutSettings(model_, std::move(layouts));
    auto* ordinaryCard = new ControlGroup(QStringLiteral("普通组合键"), QStringLiteral("无需额外权限"),
                                          ordinaryShortcut_, content);
    cards->addWidget(ordinaryCard);

    delay_ = new WheelActivationDelaySettingsView(store);
    auto* delayCard = new ControlGroup(QStringLiteral("呼出时机"), std::nullopt, delay_, content);
    cards->addWidget(delayCard);
    groups_ << hyperKeyCard << ordinaryCard << delayCard;
    return content;
}

// Creates two alternative hints in one container: one offers a way round the missing permission,
// the other shows a status with a recheck button. Refresh decides which of them is visible.
QWidget* ControlSettingsPage::makeHints() {
    hints_ = new QWidget;
    QVBoxLayout* hints = stack(hints_, 10);

    permissionHint_ = new QWidget(hints_);
    QVBoxLayout* permission = stack(permissionHint_, 10);
    permissionText_ = settingsLabel(QStringLiteral("超级键尚未授权，普通快捷键和应用快捷键可照常使用。"), 12,
                                    QFont::Normal, true, permissionHint_);
    permission->addWidget(permissionText_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* useOrdinary = new SettingsActionButton(QStringLiteral("使用普通快捷键"),
                                                 {Tone::secondary, Size::regular}, permissionHint_);
    connect(useOrdinary, &QAbstractButton::clicked, this, [this] { model_.useOrdinaryShortcut(); });
    buttons->addWidget(useOrdinary, 0, Qt::AlignVCenter);
    auto* authorize = new SettingsActionButton(QStringLiteral("授权超级键…"), {Tone::quiet, Size::regular},
                                               permissionHint_);
    connect(authorize, &QAbstractButton::clicked, this, [this] { model_.authorizeHyperKey(); });
    buttons->addWidget(authorize, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    permission->addLayout(buttons);
    hints->addWidget(permissionHint_);

    statusHint_ = new QWidget(hints_);
    auto* status = new QHBoxLayout(statusHint_);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(8);
    // Left empty here, since the status comes from the controller at each refresh. Stretch 1 lets
    // the text use the width beside the button.
    statusText_ = settingsLabel(QString(), 12, QFont::Normal, true, statusHint_);
    status->addWidget(statusText_, 1, Qt::AlignVCenter);
    auto* recheck =
        new SettingsActionButton(QStringLiteral("重新检查"), {Tone::secondary, Size::regular}, statusHint_);
    connect(recheck, &QAbstractButton::clicked, this, [this] { model_.recheckHyperKey(); });
    status->addWidget(recheck, 0, Qt::AlignVCenter);
    hints->addWidget(statusHint_);
    return hints_;
}

QWidget* ControlSettingsPage::makeFrontmostRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 7, 0, 7);
    layout->setSpacing(12);
    auto* symbol = new SymbolIcon(QStringLiteral("macwindow.on.rectangle"), 19, row);
    symbol->setFixedWidth(24);
    // Refresh finds the symbol by this name instead of through a member, so the name must stay the
    // same in both places and unique among the page's symbols.
    symbol->setObjectName(QStringLiteral("accentSymbol"));
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    frontmostTitle_ = settingsLabel(QStringLiteral("再次选择前台应用时"), 14, QFont::Medium, false, row);
    texts->addWidget(frontmostTitle_);
    frontmostCaption_ = settingsLabel(QStringLiteral("适用于轮盘和菜单栏"), 12, QFont::Normal, false, row);
    texts->addWidget(frontmostCaption_);
    layout->addLayout(texts);
    layout->addStretch(1);
    // The two segments stand for the stored flag itself: true hides the application, false keeps
    // it in front.
    hideFrontmost_ = new SettingsSegmentedControl(
        QStringLiteral("再次选择前台应用时"),
        Binding<bool>{[this] { return model_.store().config().hideFrontmost; },
                      [this](const bool& hide) {
                          model_.changeConfiguration(
                              [hide](Configuration& configuration) { configuration.hideFrontmost = hide; });
                      }},
        QList<SettingsSegmentedControl::Option<bool>>{{true, QStringLiteral("隐藏应用")},
                                                      {false, QStringLiteral("保持在前台")}},
        row);
    hideFrontmost_->setFixedWidth(210);
    layout->addWidget(hideFrontmost_, 0, Qt::AlignVCenter);
    return row;
}

QLabel* ControlSettingsPage::activationFooter() const {
    return activationSection_->footer();
}

// Recomputes visibility, texts, enabled states and colours from the model, the store and the
// controller on every call. No result is carried over from the previous call, so the order of
// incoming signals does not matter.
void ControlSettingsPage::refresh() {
    const Store& store = model_.store();
    const Configuration& config = store.config();
    const HyperKeyController& controller = store.hyperKey();
    // While this is true, neither row can be folded or opened, and both the frontmost choice and
    // the application shortcuts button are disabled.
    const bool recording = model_.isRecording();
    const bool expanded = model_.showActivationSettings();
    const UiColors colors = UiEnvironment::shared().colors();

    activationRow_->setSummary(model_.activationSummary());
    activationRow_->setCanToggle(!recording);
    activationRow_->refresh();
    // The usage help appears only when the hyper key is switched on and needs no permission. It
    // does not wait for the key to be active.
    const bool showsHelp = config.hyperKey.enabled && !controller.needsPermission();
    hyperKeyHelpDivider_->setVisible(showsHelp);
    hyperKeyHelp_->setVisible(showsHelp);

    // Without an issue the line is hidden and its text emptied, so an old message cannot show up
    // again later.
    shortcutIssue_->setVisible(store.shortcutIssue().has_value());
    shortcutIssueText_->setText(store.shortcutIssue().value_or(QString()));
    recoveryIssue_->setVisible(controller.recoveryIssue().has_value());
    recoveryIssueText_->setText(controller.recoveryIssue().value_or(QString()));
    setLineColor(shortcutIssue_, colors.warning);
    setLineColor(recoveryIssue_, colors.warning);

    // The hyper key was chosen but does not work: the ways out, while the row is folded.
    const bool hinting = !expanded && config.hyperKey.enabled && !controller.isActive();
    // At most one hint is visible. With the row folded and the key enabled but inactive, a needed
    // permission selects the permission hint; otherwise the status hint appears. Opening the row,
    // or the key becoming active, hides the container and both hints.
    hints_->setVisible(hinting);
    permissionHint_->setVisible(hinting && controller.needsPermission());
    statusHint_->setVisible(hinting && !controller.needsPermission());
    statusText_->setText(QStringLiteral("超级键：") + controller.status());
    setTextColor(permissionText_, colors.secondaryText);
    setTextColor(statusText_, colors.secondaryText);
    // The footer shows only while the row is folded, whether or not a hint is visible.
    activationSection_->footer()->setVisible(!expanded);

    cancellationRow_->setSummary(model_.cancellationSummary());
    cancellationRow_->setCanToggle(!recording);
    cancellationRow_->refresh();

    hideFrontmost_->refresh();
    hideFrontmost_->setEnabled(!recording);
    setTextColor(frontmostTitle_, colors.primaryText);
    setTextColor(frontmostCaption_, colors.secondaryText);
    // The search covers all descendants of the page and returns null if no symbol has the name,
    // hence the test.
    if (auto* symbol = findChild<SymbolIcon*>(QStringLiteral("accentSymbol"))) {
        symbol->setColor(colors.accent);
    }

    // The cast is unchecked and holds because the constructor stores an ApplicationShortcutsButton
    // in this member.
    static_cast<ApplicationShortcutsButton*>(applicationShortcuts_)
        ->setSummary(model_.applicationShortcutSummary());
    applicationShortcuts_->setEnabled(!recording);

    // The const view keeps the loop from detaching, and so copying, a shared Qt list. Each card
    // then recolours its own title and note and repaints.
    for (QWidget* group : std::as_const(groups_)) {
        static_cast<ControlGroup*>(group)->refreshColors();
    }
}

} // namespace corvelle
