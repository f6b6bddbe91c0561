/*
 * Builds the content of the support window once and afterwards mostly shows, hides and refills its
 * parts; the method picker alone is rebuilt. The make methods create the widgets, keep pointers to
 * the changing ones and file the labels by colour role, so they must all have run before
 * applyColors() and refresh(). Service signals, a choice of method and the thank-you switch all
 * end in refresh(), which works out the display from the service's current state, methodID_ and
 * thanking_. Loading runs the other way: the view calls load() and learns of the outcome through
 * those signals.
 */
#include "support/SupportView.h"

#include "kit/ActivityIndicator.h"
#include "kit/CardPlate.h"
#include "kit/Hairline.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "support/SupportService.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

// Shared by header, scrolled content and footer, so that their left and right edges line up.
constexpr int sideInset = 26;
// The square that a code is fitted into; with the margin on both sides the white plate is 208 + 2
// * 12 = 232 on a side.
constexpr int qrSide = 208;
constexpr int qrMargin = 12;
constexpr qreal washOpacity = 0.09;

QColor washOf(const UiColors& colors) {
    return kit::withOpacity(colors.accent, washOpacity);
}

// A symbol on the accent wash: the invitation's rounded badge or the thank-you circle. Decoration only.
class SymbolBadge : public QWidget {
public:
    SymbolBadge(QString symbol, int side, qreal radius, qreal symbolPoints, QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), radius_(radius), symbolPoints_(symbolPoints) {
        // The fixed side together with the radius decides the shape: 46 with radius 14 is a
        // rounded square, 76 with radius 38, half the side, a full circle.
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Colours are read at each paint rather than stored, so a repaint is enough after a change
        // of scheme and applyColors() needs no pointer to the badges.
        const UiColors colors = UiEnvironment::shared().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(kit::roundedRect(rect(), radius_), washOf(colors));
        // The symbol's box follows from its point size and is shifted by half its side from the
        // centre, so the symbol stays in the middle whatever the badge's size.
        const qreal box = SymbolIcon::boxSize(symbolPoints_);
        SymbolIcon::paint(
            painter,
            QRectF(QPointF(0, 0), QSizeF(box, box)).translated(rect().center() - QPointF(box / 2, box / 2)),
            symbol_, colors.accent);
    }

private:
    QString symbol_;
    qreal radius_;
    qreal symbolPoints_;
};

// A payment code on white in both schemes, scaled without smoothing so that its modules stay sharp.
class QrImage : public QWidget {
public:
    explicit QrImage(QWidget* parent) : QWidget(parent) {
        setFixedSize(qrSide + 2 * qrMargin, qrSide + 2 * qrMargin);
    }

    // A null image is allowed and leaves the plain white plate; refresh() passes one to drop a
    // code that no longer applies.
    void setImage(const QImage& image) {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(kit::roundedRect(rect(), 10), Qt::white);
        if (image_.isNull()) {
            return;
        }
        // Fits the image into the 208 square with its proportions kept: 100 x 100 becomes 208 x
        // 208, and 400 x 200 becomes 208 x 104.
        const QSizeF fitted = QSizeF(image_.size()).scaled(qrSide, qrSide, Qt::KeepAspectRatio);
        // Half of the space left over goes to each side, so a square code starts at (232 - 208) /
        // 2 = 12, which is the margin.
        const QRectF target(QPointF(width() - fitted.width(), height() - fitted.height()) / 2, fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

// Hands the label back so that the call can wrap settingsLabel() where the label is created.
QLabel* centred(QLabel* label) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// A page of the payment card that is at least 180 high, its content centred.
QVBoxLayout* centredPage(QWidget* page, int spacing) {
    page->setMinimumHeight(180);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Only the upper stretch is added here. The caller adds its widgets and then a stretch of its
    // own; without that second one the content would sit at the bottom.
    layout->addStretch(1);
    return layout;
}

} // namespace

// The service is kept by reference and must outlive the view. Both callbacks are called without a
// check, so each must hold a function. The method ID may be one that the catalog lacks, as
// selected() then falls back to the first method.
SupportView::SupportView(SupportService& support, std::function<void()> onDone,
                         std::function<void()> onFeedback, QString methodID, bool thanking, QWidget* parent)
    : QWidget(parent), support_(support), onDone_(std::move(onDone)), onFeedback_(std::move(onFeedback)),
      methodID_(std::move(methodID)), thanking_(thanking) {
    // Lets the widget paint its own background from the palette's Window colour, which
    // applyColors() sets.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(new Hairline(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so long labels wrap and only vertical scrolling
    // is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(sideInset, 18, sideInset, 18);
    stack->setSpacing(20);
    invitation_ = makeInvitation();
    card_ = makePaymentCard();
    thankYou_ = makeThankYou();
    // The make methods parent their widgets to the view; here they move into the scrolled content.
    // All three share one column, and since hidden widgets take no room in a layout, the thanks
    // can stand first and still appear at the top when the other two are hidden.
    for (QWidget* part : {thankYou_, invitation_, card_}) {
        part->setParent(content);
        stack->addWidget(part);
    }
    stack->addStretch(1);
    scroll->setWidget(content);
    // The scroll area takes all spare height, so header and footer keep their places while the
    // middle scrolls.
    layout->addWidget(scroll, 1);
    layout->addWidget(makeFooter());

    // Escape is the window's cancel action, as "完成" is.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancel, &QShortcut::activated, this, [this] { onDone_(); });

    // All three signals lead to the same full refresh, so the order in which the service emits
    // them does not matter. With the view as receiver, the connections end when it is destroyed.
    connect(&support_, &SupportService::catalogChanged, this, &SupportView::refresh);
    connect(&support_, &SupportService::loadingChanged, this, &SupportView::refresh);
    connect(&support_, &SupportService::noticeChanged, this, &SupportView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &SupportView::applyColors);
    // The first colours and contents are set by hand, since the signals report only later changes.
    applyColors();
    refresh();
}

SupportView::~SupportView() = default;

QWidget* SupportView::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(sideInset, 17, sideInset, 17);
    auto* title = settingsLabel(QStringLiteral("赞助 Corvelle"), 16, QFont::DemiBold, false, header);
    // A label gets its text colour only by being in one of the two lists; one left out would not
    // follow a change of scheme.
    primaryLabels_.append(title);
    row->addWidget(title);
    row->addStretch(1);
    auto* done = new SettingsActionButton(QStringLiteral("完成"), {Tone::secondary, Size::compact}, header);
    connect(done, &QAbstractButton::clicked, this, [this] { onDone_(); });
    row->addWidget(done);
    return header;
}

QWidget* SupportView::makeInvitation() {
    auto* invitation = new QWidget(this);
    auto* layout = new QVBoxLayout(invitation);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(17);

    auto* row = new QHBoxLayout;
    row->setSpacing(13);
    // The badge takes no stretch and the titles beside it take all of it, which gives the wrapping
    // heading the rest of the row.
    row->addWidget(new SymbolBadge(QStringLiteral("heart"), 46, 14, 21, invitation), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    auto* heading =
        settingsLabel(QStringLiteral("把顺手的小事，长久地做好。"), 18, QFont::DemiBold, true, invitation);
    auto* maker = settingsLabel(QStringLiteral("by Marrowfell"), 11, QFont::Normal, false, invitation);
    primaryLabels_.append(heading);
    secondaryLabels_.append(maker);
    titles->addWidget(heading);
    titles->addWidget(maker);
    row->addLayout(titles, 1);
    layout->addLayout(row);

    auto* paragraphs = new QVBoxLayout;
    paragraphs->setSpacing(8);
    auto* first =
        settingsLabel(QStringLiteral("Corvelle 想做的事很小：让你打开常用入口时，少找一下，少打断一下。"), 13,
                      QFont::Normal, true, invitation);
    auto* second =
        settingsLabel(QStringLiteral("我想把这件小事长久地做好，继续修复问题，打磨每一次呼出与选择。"
                                     "如果你愿意，欢迎支持接下来的开发。"),
                      13, QFont::Normal, true, invitation);
    primaryLabels_.append(first);
    secondaryLabels_.append(second);
    paragraphs->addWidget(first);
    paragraphs->addWidget(second);
    layout->addLayout(paragraphs);
    return invitation;
}

QWidget* SupportView::makePaymentCard() {
    auto* card = new CardPlate(16, this);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    auto* row = new QHBoxLayout;
    auto* title = settingsLabel(QStringLiteral("赞助开发"), 13, QFont::Medium, false, card);
    primaryLabels_.append(title);
    row->addWidget(title);
    row->addStretch(1);
    // This corner of the card holds either the single method's title or the picker. It starts with
    // an empty title, and refreshMethodChoice() decides which of the two appears.
    choice_ = new QWidget(card);
    auto* choiceRow = new QHBoxLayout(choice_);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    methodTitle_ = settingsLabel(QString(), 12, QFont::Normal, false, choice_);
    secondaryLabels_.append(methodTitle_);
    choiceRow->addWidget(methodTitle_);
    row->addWidget(choice_);
    layout->addLayout(row);
    layout->addWidget(new Hairline(card));

    qrPage_ = makeQrPage();
    loadingPage_ = makeLoadingPage();
    unavailablePage_ = makeUnavailablePage();
    // The three pages lie one below another in the layout and refresh() shows exactly one,
    // matching the PaymentState. A new state needs a page here and a line there.
    for (QWidget* page : {qrPage_, loadingPage_, unavailablePage_}) {
        page->setParent(card);
        layout->addWidget(page);
    }
    return card;
}

QWidget* SupportView::makeQrPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* image = new QrImage(page);
    // The member has the plain QWidget type because QrImage exists only in this source file.
    // refresh() casts it back without a check, so nothing but a QrImage may be stored in it.
    qrImage_ = image;
    layout->addWidget(image, 0, Qt::AlignHCenter);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(5);
    // Empty for now, as the wording names the chosen method; refresh() fills it whenever a code is
    // shown.
    caption_ = centred(settingsLabel(QString(), 12, QFont::Normal, true, page));
    auto* check = centred(
        settingsLabel(QStringLiteral("付款前请核对支付工具显示的收款人。"), 11, QFont::Normal, true, page));
    primaryLabels_.append(caption_);
    secondaryLabels_.append(check);
    lines->addWidget(caption_);
    lines->addWidget(check);
    layout->addLayout(lines);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 2, 0, 0);
    qrReload_ = new SettingsActionButton(QStringLiteral("重新获取"), {Tone::quiet, Size::compact}, page);
    connect(qrReload_, &QAbstractButton::clicked, this, &SupportView::reload);
    actions->addWidget(qrReload_);
    actions->addStretch(1);
    auto* supported =
        new SettingsActionButton(QStringLiteral("我已赞助"), {Tone::primary, Size::compact}, page);
    // Nothing here checks a payment: pressing the button is the user's own word, which
    // reportSupport() passes on to the service.
    connect(supported, &QAbstractButton::clicked, this, &SupportView::reportSupport);
    actions->addWidget(supported);
    layout->addLayout(actions);
    return page;
}

QWidget* SupportView::makeLoadingPage() {
    auto* page = new QWidget(this);
    QVBoxLayout* layout = centredPage(page, 8);
    // Kept as a member because it is not a label: applyColors() has to colour it separately, as it
    // does the symbol of the unavailable page.
    activity_ = new ActivityIndicator(page);
    layout->addWidget(activity_, 0, Qt::AlignHCenter);
    auto* label = centred(settingsLabel(QStringLiteral("正在获取赞助方式…"), 12, QFont::Normal, false, page));
    secondaryLabels_.append(label);
    layout->addWidget(label);
    layout->addStretch(1);
    return page;
}

QWidget* SupportView::makeUnavailablePage() {
    auto* page = new QWidget(this);
    QVBoxLayout* layout = centredPage(page, 14);
    // This symbol is a placeholder until the first refresh(), which picks the symbol, the text and
    // whether the button below is offered.
    unavailableSymbol_ = new SymbolIcon(QStringLiteral("heart.text.clipboard"), 27, page);
    layout->addWidget(unavailableSymbol_, 0, Qt::AlignHCenter);
    unavailableText_ = centred(settingsLabel(QString(), 13, QFont::Normal, true, page));
    secondaryLabels_.append(unavailableText_);
    layout->addWidget(unavailableText_);
    unavailableReload_ =
        new SettingsActionButton(QStringLiteral("重新获取"), {Tone::secondary, Size::compact}, page);
    connect(unavailableReload_, &QAbstractButton::clicked, this, &SupportView::reload);
    layout->addWidget(unavailableReload_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

QWidget* SupportView::makeThankYou() {
    auto* thanks = new QWidget(this);
    auto* layout = new QVBoxLayout(thanks);
    layout->setContentsMargins(24, 54, 24, 54);
    layout->setSpacing(20);
    layout->addWidget(new SymbolBadge(QStringLiteral("heart.fill"), 76, 38, 30, thanks), 0, Qt::AlignHCenter);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(12);
    auto* title = centred(settingsLabel(QStringLiteral("谢谢你的支持"), 22, QFont::DemiBold, true, thanks));
    auto* text = centred(settingsLabel(
        QStringLiteral(
            "Corvelle 的下一次小改进，也有你的一份心意。谢谢你愿意支持我，把这个小工具长久地做好。"),
        13, QFont::Normal, true, thanks));
    auto* maker = centred(settingsLabel(QStringLiteral("Marrowfell"), 12, QFont::Normal, false, thanks));
    maker->setContentsMargins(0, 2, 0, 0);
    primaryLabels_.append(title);
    secondaryLabels_.append(text);
    primaryLabels_.append(maker);
    lines->addWidget(title);
    lines->addWidget(text);
    lines->addWidget(maker);
    layout->addLayout(lines);

    auto* again =
        new SettingsActionButton(QStringLiteral("再次赞助"), {Tone::secondary, Size::compact}, thanks);
    // Leads back to the invitation and the payment card and loads again, since a view that opened
    // with the thanks has not asked for the catalog yet.
    connect(again, &QAbstractButton::clicked, this, &SupportView::sponsorAgain);
    auto* againRow = new QVBoxLayout;
    againRow->setContentsMargins(0, 6, 0, 0);
    againRow->addWidget(again, 0, Qt::AlignHCenter);
    layout->addLayout(againRow);
    return thanks;
}

// Stays visible in both states of the view; only its title changes with thanking_, in refresh().
QWidget* SupportView::makeFooter() {
    auto* footer = new QWidget(this);
    auto* layout = new QVBoxLayout(footer);
    layout->setContentsMargins(sideInset, 0, sideInset, 18);
    layout->setSpacing(14);
    layout->addWidget(new Hairline(footer));

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(5);
    footerTitle_ = settingsLabel(QString(), 12, QFont::Medium, false, footer);
    auto* detail =
        settingsLabel(QStringLiteral("建议、问题，或一句鼓励，都欢迎。"), 11, QFont::Normal, false, footer);
    primaryLabels_.append(footerTitle_);
    secondaryLabels_.append(detail);
    lines->addWidget(footerTitle_);
    lines->addWidget(detail);
    row->addLayout(lines);
    row->addStretch(1);
    auto* feedback =
        new SettingsActionButton(QStringLiteral("反馈与建议"), {Tone::link, Size::compact}, footer);
    feedback->setSymbol(QStringLiteral("bubble.left"));
    // Goes through a lambda so that the stored callback is called without the button's checked
    // argument.
    connect(feedback, &QAbstractButton::clicked, this, [this] { onFeedback_(); });
    row->addWidget(feedback);
    layout->addLayout(row);

    auto* note = centred(
        settingsLabel(QStringLiteral("自愿赞助，不影响任何功能。"), 11, QFont::Normal, false, footer));
    secondaryLabels_.append(note);
    layout->addWidget(note);
    return footer;
}

// Returns a copy, so the result stays usable when the service replaces its catalog. The fallback
// leaves methodID_ alone: with "b" wanted and only "a" and "c" published, "a" is returned, but
// once a later catalog has "b" again, "b" is selected without a new choice.
std::optional<SupportMethod> SupportView::selected() const {
    const std::optional<SupportCatalog>& catalog = support_.catalog();
    // Guards front() below, which needs at least one method.
    if (!catalog || catalog->methods.empty()) {
        return std::nullopt;
    }
    for (const SupportMethod& method : catalog->methods) {
        if (method.id == methodID_) {
            return method;
        }
    }
    return catalog->methods.front();
}

// A code that can be shown wins over loading. While a reload runs with a ready catalog and an
// image for the method, the code stays on screen; the loading page appears only when there is
// nothing to show in its place. Ready without an image for the selected method counts as loading
// or unavailable.
SupportView::PaymentState SupportView::paymentState() const {
    if (const std::optional<SupportMethod> method = selected();
        support_.ready() && method && support_.images().contains(method->id)) {
        return PaymentState::qr;
    }
    return support_.loading() ? PaymentState::loading : PaymentState::unavailable;
}

// Can be called at any time after construction and any number of times, as it sets everything from
// the current state and relies on nothing from the call before, except for the picker, which is
// compared with its ids.
void SupportView::refresh() {
    invitation_->setVisible(!thanking_);
    card_->setVisible(!thanking_);
    thankYou_->setVisible(thanking_);
    footerTitle_->setText(thanking_ ? QStringLiteral("也欢迎留下一句话")
                                    : QStringLiteral("哪里还不够顺手？"));
    refreshMethodChoice();

    const PaymentState state = paymentState();
    qrPage_->setVisible(state == PaymentState::qr);
    loadingPage_->setVisible(state == PaymentState::loading);
    unavailablePage_->setVisible(state == PaymentState::unavailable);
    if (state == PaymentState::qr) {
        // The qr state is returned only when selected() has a value and its image exists, so
        // neither the dereference nor the lookup below can come up empty.
        const SupportMethod method = *selected();
        static_cast<QrImage*>(qrImage_)->setImage(support_.images().value(method.id));
        qrImage_->setAccessibleName(method.title() +
                                    QStringLiteral("收款码，来自 Marrowfell 发布的赞助方式"));
        caption_->setText(QStringLiteral("用") + method.title() +
                          QStringLiteral("扫一扫，自愿赞助，金额随心。"));
        // The code stays visible during a reload, so this button has to be disabled by itself. The
        // one on the unavailable page needs no such line, because loading replaces that whole
        // page.
        qrReload_->setEnabled(!support_.loading());
    } else {
        // Drops the old code as soon as it no longer applies, so the hidden page does not keep a
        // payment image from an earlier catalog.
        static_cast<QrImage*>(qrImage_)->setImage(QImage());
    }
    // Without a usable key the unavailable page offers no retry and shows the clipboard symbol;
    // with one, it shows the connection symbol and the button. The text is the service's notice if
    // there is one, otherwise the standard sentence.
    const bool usableKey = support_.hasUsableKey();
    unavailableSymbol_->setSymbolName(usableKey ? QStringLiteral("wifi.exclamationmark")
                                                : QStringLiteral("heart.text.clipboard"));
    unavailableText_->setText(
        support_.notice().value_or(QStringLiteral("赞助方式正在准备中，感谢你的心意。")));
    unavailableReload_->setVisible(usableKey);
}

void SupportView::refreshMethodChoice() {
    const std::optional<SupportCatalog>& catalog = support_.catalog();
    const bool ready = support_.ready();
    // Stays empty unless there is a real choice, meaning a ready catalog with two or more methods.
    // An empty list therefore means no picker.
    QStringList ids;
    if (ready && catalog && catalog->methods.size() > 1) {
        for (const SupportMethod& method : catalog->methods) {
            ids.append(method.id);
        }
    }
    // The picker is rebuilt only when the ids or their order differ: from a, b to b, a is a
    // change, a new selection is not. So a click in the picker, which comes back here through
    // chooseMethod(), does not delete the control while it is still handling that click.
    if (ids != pickerIds_) {
        // Deletes at once, which also takes the picker out of the layout of choice_; the pointer
        // is cleared because the new list may be empty. On the first call it is null, and deleting
        // null does nothing.
        delete picker_;
        picker_ = nullptr;
        pickerIds_ = ids;
        if (!ids.isEmpty()) {
            QList<SettingsSegmentedControl::Option<QString>> options;
            // Ids are collected only from an existing catalog, so a list that is not empty proves
            // that the catalog is there.
            for (const SupportMethod& method : catalog->methods) {
                options.append({method.id, method.title()});
            }
            // Reads through selected() instead of methodID_, so the picker marks the first method
            // when the wanted one is missing, the same method whose code the card shows.
            const Binding<QString> selection{[this] { return selected() ? selected()->id : QString(); },
                                             [this](const QString& id) { chooseMethod(id); }};
            auto* picker =
                new SettingsSegmentedControl(QStringLiteral("赞助方式"), selection, options, choice_);
            picker->setFixedWidth(150);
            choice_->layout()->addWidget(picker);
            picker_ = picker;
        }
    } else if (picker_) {
        // The same methods as before, so the control only has to read its selection again.
        static_cast<SettingsSegmentedControl*>(picker_)->refresh();
    }
    const std::optional<SupportMethod> method = selected();
    // One method in a ready catalog shows its title; two or more show the picker and hide the
    // title. Before the catalog is ready neither appears, even if a method is known.
    methodTitle_->setVisible(!picker_ && ready && method);
    methodTitle_->setText(method && !picker_ ? method->title() : QString());
}

void SupportView::applyColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    // Starts from the current palette, so the roles not set here keep their values.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.windowBackground);
    palette.setColor(QPalette::WindowText, colors.primaryText);
    palette.setColor(QPalette::Highlight, colors.accent);
    setPalette(palette);
    // The const view keeps the loop from detaching, and so copying, the Qt list.
    for (QLabel* label : std::as_const(primaryLabels_)) {
        setTextColor(label, colors.primaryText);
    }
    for (QLabel* label : std::as_const(secondaryLabels_)) {
        setTextColor(label, colors.secondaryText);
    }
    unavailableSymbol_->setColor(colors.secondaryText);
    activity_->setColor(colors.secondaryText);
    update();
}

void SupportView::chooseMethod(const QString& id) {
    // Stored before the refresh, which finds the new method through selected().
    methodID_ = id;
    refresh();
}

// A widget gets a show event each time it is shown again, so the flag limits the automatic load to
// the first. It is set while thanking too: such a view loads only when the user asks for it.
void SupportView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!appeared_) {
        appeared_ = true;
        if (!thanking_) {
            support_.load();
        }
    }
}

// Tells the service first, then switches, so the refresh already sees whatever state the service
// has after the call.
void SupportView::reportSupport() {
    support_.markSupported();
    switchContent(true);
}

void SupportView::sponsorAgain() {
    // Switches before loading, so the payment card is already up when the load reports progress.
    switchContent(false);
    support_.load();
}

void SupportView::switchContent(bool thanking) {
    // The button pressed goes away with its content; its focus stays out of sight rather than passing on.
    setFocus(Qt::OtherFocusReason);
    // The focus has to move before this, because refresh() hides the pressed button and Qt would
    // then hand its focus to another widget.
    thanking_ = thanking;
    refresh();
}

void SupportView::reload() {
    support_.load();
}

} // namespace corvelle
