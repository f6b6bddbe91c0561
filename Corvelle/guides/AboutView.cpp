/*
 * Builds the about window's content once, top to bottom, at a fixed width, with the version and
 * the mail link taken from the bundle. Each label made here carries a property telling whether it
 * is secondary text, and applyColors reads it to colour the labels at the start and again whenever
 * the shared environment changes. Clicks go to the two callbacks or, for mail, to the workspace.
 */
#include "guides/AboutView.h"

#include "Workspace.h"
#include "guides/ApplicationIcon.h"
#include "kit/Hairline.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace corvelle {

namespace {

constexpr int viewWidth = 380;
constexpr char secondaryProperty[] = "aboutSecondary";

// The secondary flag is only recorded on the label here; the colour itself comes later from
// applyColors, so a label made after that call would stay uncoloured until the next change.
QLabel* text(const QString& content, qreal points, QFont::Weight weight, bool secondary, QWidget* parent) {
    QLabel* label = settingsLabel(content, points, weight, false, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty(secondaryProperty, secondary);
    return label;
}

SettingsActionButton* button(const QString& title, SettingsActionButtonStyle::Tone tone, QWidget* parent) {
    auto* result = new SettingsActionButton(
        title, {.tone = tone, .size = SettingsActionButtonStyle::Size::compact}, parent);
    result->setAccessibleName(title);
    return result;
}

} // namespace

// The bundle is read only during construction, but the mail button keeps a reference to the
// workspace, which must therefore outlive the view. Both callbacks must hold a function, since a
// click calls them without a check.
AboutView::AboutView(const BundleInfo& bundle, Workspace& workspace, std::function<void()> onDone,
                     std::function<void()> onFeedback, QWidget* parent)
    : QWidget(parent), onDone_(std::move(onDone)), onFeedback_(std::move(onFeedback)) {
    setFixedWidth(viewWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 28, 0, 28);
    header->setSpacing(0);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(ApplicationIcon::shared(workspace).pixmap(QSize(104, 104)));
    icon->setFixedSize(104, 104);
    // QIcon may return a pixmap smaller than the size asked for; scaling the contents fills the
    // 104 by 104 label either way.
    icon->setScaledContents(true);
    header->addWidget(icon, 0, Qt::AlignHCenter);
    header->addSpacing(14);
    QLabel* name = text(QStringLiteral("Corvelle"), 30, QFont::DemiBold, false, this);
    // Starts from the label's own font, so that size and weight survive and only the spacing
    // changes.
    QFont nameFont = name->font();
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.7);
    name->setFont(nameFont);
    header->addWidget(name);
    header->addSpacing(8);
    header->addWidget(text(QStringLiteral("常用入口，随手即达。"), 13, QFont::Normal, true, this));
    header->addSpacing(15);
    header->addWidget(text(QStringLiteral("版本 ") + version(bundle), 11, QFont::Normal, true, this));
    layout->addLayout(header);

    auto* divider = new QHBoxLayout;
    divider->setContentsMargins(36, 0, 36, 0);
    divider->addWidget(new Hairline(this));
    layout->addLayout(divider);

    auto* maker = new QVBoxLayout;
    maker->setContentsMargins(0, 25, 0, 28);
    maker->setSpacing(19);
    auto* byline = new QHBoxLayout;
    byline->setSpacing(5);
    byline->addStretch(1);
    // Baseline alignment lets the two names stand on one line of writing although their sizes, 13
    // and 16, differ.
    byline->addWidget(text(QStringLiteral("by"), 13, QFont::Normal, true, this), 0, Qt::AlignBaseline);
    byline->addWidget(text(QStringLiteral("Marrowfell"), 16, QFont::Medium, false, this), 0,
                      Qt::AlignBaseline);
    byline->addStretch(1);
    maker->addLayout(byline);
    auto* links = new QHBoxLayout;
    links->setSpacing(20);
    links->addStretch(1);
    SettingsActionButton* feedback =
        button(QStringLiteral("反馈与建议"), SettingsActionButtonStyle::Tone::link, this);
    connect(feedback, &QAbstractButton::clicked, this, [this] { onFeedback_(); });
    links->addWidget(feedback);
    // Without a mailbox the button is left out altogether, and the stretches on both sides keep
    // the feedback button centred alone.
    if (const std::optional<QUrl> contact = contactURL(bundle)) {
        SettingsActionButton* mail =
            button(QStringLiteral("联系开发者"), SettingsActionButtonStyle::Tone::link, this);
        // The path of a mailto URL is the bare address, so the subject stays out of the tooltip.
        mail->setToolTip(contact->path());
        // The URL is copied into the handler because contact ends with this block, long before a
        // click.
        connect(mail, &QAbstractButton::clicked, this, [&workspace, url = *contact] { workspace.open(url); });
        links->addWidget(mail);
    }
    links->addStretch(1);
    maker->addLayout(links);
    layout->addLayout(maker);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(26, 0, 26, 22);
    QLabel* legal = text(QStringLiteral("© 2026 Marrowfell. 保留所有权利。"), 10, QFont::Normal, true, this);
    // Replaces the centring that text() gave the label.
    legal->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    footer->addWidget(legal);
    footer->addStretch(1);
    SettingsActionButton* done =
        button(QStringLiteral("完成"), SettingsActionButtonStyle::Tone::secondary, this);
    // The cancel action: Esc anywhere in the window presses it.
    done->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(done, &QAbstractButton::clicked, this, [this] { onDone_(); });
    footer->addWidget(done);
    layout->addLayout(footer);

    // Has to follow the last label, since it colours the ones it finds among the children.
    applyColors();
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &AboutView::applyColors);
}

QString AboutView::version(const BundleInfo& bundle) {
    return bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("—"));
}

std::optional<QUrl> AboutView::contactURL(const BundleInfo& bundle) {
    const std::optional<QString> address = bundle.string(BundleInfo::supportEmailKey());
    // An empty address counts as a missing one, as it would make a mail without a recipient.
    if (!address || address->isEmpty()) {
        return std::nullopt;
    }
    // Put together from parts, so that QUrl takes care of encoding the space and the Chinese
    // characters of the subject.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(*address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Corvelle 咨询"));
    url.setQuery(query);
    return url;
}

// The width is the fixed one and only the height follows the layout, so the contact button or a
// longer text cannot widen the window's content.
QSize AboutView::sizeHint() const {
    return {viewWidth, layout()->sizeHint().height()};
}

void AboutView::applyColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    // The search is recursive. A label without the property reads as false and gets the primary
    // colour.
    for (QLabel* label : findChildren<QLabel*>()) {
        setTextColor(label,
                     label->property(secondaryProperty).toBool() ? colors.secondaryText : colors.primaryText);
    }
    // The background is not stored anywhere: paintEvent asks for the current colour, so a repaint
    // is all it needs.
    update();
}

void AboutView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), UiEnvironment::shared().colors().windowBackground);
}

} // namespace corvelle
