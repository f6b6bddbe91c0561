/*
 * Builds the hyper-key guide as an introduction column beside a stack of two panes, authorization
 * and help, over a bar with two buttons. Clicks, Esc and the default action go to the model, and
 * its changed signal brings control back to refresh, which copies the state into the widgets.
 * Colours take two paths: the custom-painted widgets look up the palette at each paint, while
 * labels carry a tag naming their ink and are recoloured by applyColors. Widgets tagged after a
 * colour pass therefore need another one.
 */
#include "guides/SuperKeyOnboardingView.h"

#include "guides/ApplicationIcon.h"
#include "guides/PermissionExplanation.h"
#include "guides/PermissionFreeUsageNotice.h"
#include "guides/SuperKeyGuideButtonStyle.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SoftShadow.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvelle {

namespace {

// The system's calls, with the program's own explanation shown over the guide where the system has no
// settings for the permission.
SuperKeyOnboardingModel::System withExplanation(SuperKeyOnboardingModel::System system, QWidget* guide) {
    // Any explanation the caller had set is replaced. The guide is captured as a plain pointer,
    // which holds because the model that keeps this callback is a member of the guide.
    system.explainPermission = [guide] { showPermissionExplanation(guide); };
    return system;
}

// Around each pane of the right column.
const QMargins paneMargins(30, 35, 30, 0);

// Made afresh on each call, so painting code that asks for it follows the scheme in force without
// being told of a change.
SuperKeyGuidePalette guidePalette() {
    return {.isDark = UiEnvironment::shared().colorScheme() == ColorScheme::dark};
}

// The palette entry a text is drawn in; kept on each label so a change of scheme recolours it.
enum class Ink : std::uint8_t { text, secondaryText, link, miniatureHeader };
// The name ties together the places that write the tag, text() and the shield icon, and the one
// that reads it, applyColors.
constexpr char inkProperty[] = "superKeyGuideInk";

QColor inkColor(Ink ink, const SuperKeyGuidePalette& palette) {
    switch (ink) {
    case Ink::text:
        return palette.text();
    case Ink::secondaryText:
        return palette.secondaryText();
    case Ink::link:
        return palette.link();
    case Ink::miniatureHeader:
        return palette.miniatureHeader();
    }
    // Reached when the number stored on a widget matches no entry; the ordinary text colour is the
    // fallback.
    return palette.text();
}

// Stores the ink without applying it: the label gets its guide colour when applyColors next runs
// over the view's children.
QLabel* text(const QString& content, qreal points, QFont::Weight weight, Ink ink, QWidget* parent,
             bool wraps = true) {
    QLabel* label = settingsLabel(content, points, weight, wraps, parent);
    label->setProperty(inkProperty, static_cast<int>(ink));
    return label;
}

QLabel* heading(const QString& content, qreal points, qreal tracking, QWidget* parent) {
    QLabel* label = text(content, points, QFont::Medium, Ink::text, parent);
    // The font is copied, changed and set back because the label hands out its font read-only. The
    // spacing is absolute, so a negative value draws the letters closer by that amount at any
    // size.
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    label->setFont(font);
    return label;
}

// Clears the margins that a Qt layout would otherwise take from the widget's style, so callers
// state the ones they want.
QVBoxLayout* column(QWidget* widget, int spacing = 0) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A rule one point thick in the guide line colour: across the width, or down the height.
class GuideLine : public QWidget {
public:
    GuideLine(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
        if (orientation == Qt::Horizontal) {
            setFixedHeight(1);
        } else {
            setFixedWidth(1);
        }
    }

protected:
    // The painter is a temporary that ends with the statement, before the paint event returns.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), guidePalette().line()); }
};

// A plain button in the link colour: a title, then a symbol when one is given.
class LinkButton : public QAbstractButton {
public:
    LinkButton(const QString& title, const QString& symbol, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol) {
        setText(title);
        setAccessibleName(title);
        setFont(kit::systemFont(12, QFont::Normal));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // The symbol's width is cut to a whole number, and the 2 added below makes up for it. With
        // a text 72 wide and a box of 11.5, the hint is 72 + 7 + 11 + 2 = 92 and the symbol ends
        // at 90.5.
        const int symbolWidth = symbol_.isEmpty() ? 0 : 7 + static_cast<int>(SymbolIcon::boxSize(9));
        return {metrics.horizontalAdvance(text()) + symbolWidth + 2, metrics.height() + 6};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isDown() ? 0.6 : 1.0);
        const QColor color = guidePalette().link();
        painter.setPen(color);
        painter.setFont(font());
        // Measured as in sizeHint, so the symbol starts 7 after the text and stays inside the
        // hinted width. Changing the gap in one place needs the same change in the other.
        const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
        painter.drawText(QRect(0, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (!symbol_.isEmpty()) {
            const qreal side = SymbolIcon::boxSize(9);
            SymbolIcon::paint(painter, QRectF(textWidth + 7, (height() - side) / 2, side, side), symbol_,
                              color);
        }
    }

private:
    QString symbol_;
};

// The keycap of the introduction: the source key's symbol and name on a tilted key.
class KeycapIllustration : public QWidget {
public:
    static constexpr QSizeF tile{124, 82};
    static constexpr qreal angle = -3;

    explicit KeycapIllustration(QWidget* parent) : QWidget(parent) {
        // The tile's 82 plus 20 gives a height of 102, which leaves room for the turned corners,
        // the base below the face and the shadow.
        setFixedHeight(static_cast<int>(tile.height()) + 20);
        setObjectName(QStringLiteral("superKeyGuideKeycap"));
    }

    void setKey(const QString& symbol, const QString& name) {
        symbol_ = symbol;
        name_ = name;
        // The symbol's name is also published as a property, readable from outside although the
        // class is private to this source.
        setProperty("symbolName", symbol);
        update();
    }

    // Where the tile's centre is, before it is turned.
    QPointF tileCentre() const { return {6 + tile.width() / 2, height() / 2.0 - 2}; }

protected:
    void paintEvent(QPaintEvent*) override {
        const SuperKeyGuidePalette palette = guidePalette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moving before turning makes the key turn about its own centre, at x = 6 + 62 = 68 and y
        // = 51 - 2 = 49. All that follows is drawn around that origin, so the face runs from -62
        // to 62 and from -41 to 41.
        painter.translate(tileCentre());
        painter.rotate(angle);
        const QRectF face(-tile.width() / 2, -tile.height() / 2, tile.width(), tile.height());
        const QPainterPath faceShape = kit::roundedRect(face, 12);
        // The same shape 3 lower: painted before the face, it shows as a rim along the bottom edge
        // and gives the key its thickness.
        const QPainterPath base = kit::roundedRect(face.translated(0, 3), 12);
        // Face and base are united first so that they cast one shadow; two separate ones would
        // darken where they overlap.
        SoftShadow{
            .color = QColor::fromRgbF(0, 0, 0, palette.isDark ? 0.15f : 0.06f), .radius = 4, .offset = {0, 5}}
            .paint(painter, base.united(faceShape));
        painter.fillPath(base, palette.keycapBorder());
        QLinearGradient gradient(face.topLeft(), face.bottomRight());
        gradient.setColorAt(0, palette.keycapFaceTop());
        gradient.setColorAt(1, palette.keycapFaceBottom());
        painter.fillPath(faceShape, gradient);
        kit::strokeInside(painter, face, 12, palette.keycapBorder(), 1);
        // The inner highlight is inset by 2 and its radius is 2 smaller, 10 against 12, so its
        // corners run parallel to the outer ones.
        kit::strokeInside(painter, face.adjusted(2, 2, -2, -2), 10,
                          QColor::fromRgbF(1, 1, 1, palette.isDark ? 0.06f : 0.55f), 1);

        // The insets leave 124 - 28 = 96 by 82 - 25 = 57 for the symbol at the top and the name at
        // the bottom.
        const QRectF content = face.adjusted(14, 12, -14, -13);
        const qreal side = SymbolIcon::boxSize(18);
        SymbolIcon::paint(painter, QRectF(content.topLeft(), QSizeF(side, side)), symbol_,
                          palette.keycapSymbol());
        const QFont font = kit::systemFont(11, QFont::Medium);
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(palette.keycapSymbol());
        // At most two lines, cut after the second.
        const QRectF nameBox(content.left(), content.top() + side + 8, content.width(),
                             content.bottom() - content.top() - side - 8);
        // Measures the wrapped name in full, without limiting it to the box, so that its real
        // height can be compared with two lines.
        const QRect bounds = metrics.boundingRect(nameBox.toRect(), Qt::TextWordWrap | Qt::AlignLeft, name_);
        const int twoLines = metrics.lineSpacing() * 2;
        QRectF nameRect = nameBox;
        // The name stands on the bottom of the box. With a line spacing of 14, a one-line name of
        // that height starts 14 above the bottom, and one of three lines, 42 high, is held to 28.
        nameRect.setTop(nameBox.bottom() - std::min(bounds.height(), twoLines));
        // The clip cuts off the third line and beyond. It is set last because it would also cut
        // any drawing after it.
        painter.setClipRect(nameRect);
        painter.drawText(nameRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, name_);
    }

private:
    QString symbol_;
    QString name_;
};

// A picture of a switch, not a control: the knob at the trailing end on the accent colour once the permission
// is there, else at the leading end on the grey track.
class PermissionSwitch : public QWidget {
public:
    explicit PermissionSwitch(QWidget* parent) : QWidget(parent) {
        setFixedSize(34, 18);
        setObjectName(QStringLiteral("superKeyGuideSwitch"));
    }

    void setOn(bool on) {
        on_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        painter.fillPath(kit::roundedRect(track, track.height() / 2),
                         on_ ? UiEnvironment::shared().colors().accent : guidePalette().switchTrack());
        // The knob keeps a gap of 2 all round in the 34 by 18 track: off it spans 2 to 16, on it
        // spans 18 to 32. That relies on QRectF, whose right edge is x plus width; QRect would
        // give one less.
        const QRectF knob(on_ ? track.right() - 16 : track.left() + 2, 2, 14, 14);
        QPainterPath knobShape;
        knobShape.addEllipse(knob);
        // The shadow goes first so that the white knob covers its middle.
        SoftShadow{.color = QColor::fromRgbF(0, 0, 0, 0.12f), .radius = 1, .offset = {0, 1}}.paint(painter,
                                                                                                   knobShape);
        painter.fillPath(knobShape, Qt::white);
    }

private:
    bool on_ = false;
};

// The program's row of the settings-list miniature.
class ProgramRow : public QWidget {
public:
    ProgramRow(const QIcon& icon, QWidget* parent) : QWidget(parent) {
        setFixedHeight(64);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->setSpacing(10);
        auto* picture = new QLabel(this);
        picture->setPixmap(icon.pixmap(QSize(25, 25)));
        picture->setFixedSize(25, 25);
        // An icon may yield a pixmap smaller than asked for; scaling makes it fill the square all
        // the same.
        picture->setScaledContents(true);
        layout->addWidget(picture);
        layout->addWidget(text(QStringLiteral("Corvelle"), 13, QFont::Normal, Ink::text, this, false));
        layout->addStretch(1);
        switch_ = new PermissionSwitch(this);
        layout->addWidget(switch_);
    }

    // Handed out so that the view can move the switch when the permission changes.
    PermissionSwitch* permissionSwitch() const { return switch_; }

protected:
    void paintEvent(QPaintEvent*) override {
        const SuperKeyGuidePalette palette = guidePalette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(kit::roundedRect(rect(), 11), palette.rowFill());
        kit::strokeInside(painter, rect(), 11, palette.rowBorder(), 1);
    }

private:
    PermissionSwitch* switch_;
};

// The introduction column's backdrop.
class IntroductionColumn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), guidePalette().introductionBackground());
    }
};

} // namespace

// The model is built in the initializer list, before any widget, because the two make functions
// called below already read its texts and mode.
SuperKeyOnboardingView::SuperKeyOnboardingView(Store& store, bool reviewOnly,
                                               SuperKeyOnboardingModel::Actions actions,
                                               SuperKeyOnboardingModel::System system, QWidget* parent)
    : Sheet(QStringLiteral("超级键"), sheetSize, parent),
      model_(store, reviewOnly, std::move(actions), withExplanation(std::move(system), this)) {
    auto* layout = new QHBoxLayout(this);
    // The margin of 1 keeps the columns off the outermost pixels, where paintEvent draws the
    // sheet's border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    introduction_ = makeIntroduction();
    layout->addWidget(introduction_);
    layout->addWidget(new GuideLine(Qt::Vertical, this));

    auto* right = new QWidget(this);
    QVBoxLayout* rightLayout = column(right);
    // The stack must exist before makeAuthorization runs, which makes its pane a child of it.
    panes_ = new QStackedWidget(right);
    authorization_ = makeAuthorization();
    panes_->addWidget(authorization_);
    help_ = new QWidget(panes_);
    panes_->addWidget(help_);
    rightLayout->addWidget(panes_, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(30, 24, 30, 30);
    bar->setSpacing(10);
    secondary_ = new SuperKeyGuideButton(QString(), false, right);
    primary_ = new SuperKeyGuideButton(QString(), true, right);
    bar->addWidget(secondary_);
    // In review the buttons keep these titles and go straight to closing help and cancelling, so
    // neither can lead to enabling or prompting. Outside review the titles are filled in by
    // refresh.
    if (model_.reviewOnly()) {
        secondary_->setTitle(QStringLiteral("返回引导"));
        primary_->setTitle(QStringLiteral("完成"));
        secondary_->setFixedWidth(120);
        primary_->setFixedWidth(120);
        bar->addStretch(1);
        connect(secondary_, &QAbstractButton::clicked, &model_, &SuperKeyOnboardingModel::closeHelp);
        connect(primary_, &QAbstractButton::clicked, &model_, &SuperKeyOnboardingModel::cancel);
    } else {
        connect(secondary_, &QAbstractButton::clicked, &model_, &SuperKeyOnboardingModel::secondaryAction);
        connect(primary_, &QAbstractButton::clicked, &model_, &SuperKeyOnboardingModel::primaryAction);
    }
    bar->addWidget(primary_);
    rightLayout->addLayout(bar);
    layout->addWidget(right, 1);

    connect(&model_, &SuperKeyOnboardingModel::changed, this, &SuperKeyOnboardingView::refresh);
    // Nothing has been signalled yet, so the first state is copied by hand; the titles, keycap and
    // visibility are unset until then.
    refresh();
    followColorScheme();
}

SuperKeyOnboardingView::~SuperKeyOnboardingView() = default;

QWidget* SuperKeyOnboardingView::makeIntroduction() {
    const SuperKeyGuideContent content = model_.content();
    auto* introduction = new IntroductionColumn(this);
    // Less the side margins of 27, the fixed width leaves 190 for the texts, which wrap within it.
    introduction->setFixedWidth(244);
    QVBoxLayout* layout = column(introduction);
    layout->setContentsMargins(27, 29, 27, 32);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(9);
    auto* icon = new QLabel(introduction);
    icon->setPixmap(ApplicationIcon::shared(model_.workspace()).pixmap(QSize(27, 27)));
    icon->setFixedSize(27, 27);
    icon->setScaledContents(true);
    brand->addWidget(icon);
    brand->addWidget(
        text(QStringLiteral("Corvelle"), 12, QFont::Medium, Ink::secondaryText, introduction, false));
    brand->addStretch(1);
    layout->addLayout(brand);
    layout->addSpacing(28);

    // The title's words are set here once, unlike the body and the keycap, which refresh updates
    // with the settings.
    introductionTitle_ = text(content.introductionTitle, model_.reviewOnly() ? 22 : 24, QFont::DemiBold,
                              Ink::text, introduction);
    QFont titleFont = introductionTitle_->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    introductionTitle_->setFont(titleFont);
    layout->addWidget(introductionTitle_);
    layout->addSpacing(11);
    introductionBody_ = text(content.introductionBody, 12.5, QFont::Normal, Ink::secondaryText, introduction);
    layout->addWidget(introductionBody_);
    layout->addSpacing(19);
    // This stretch and the one after the keycap share the spare height, so the keycap floats
    // midway in what the texts leave.
    layout->addStretch(1);
    keycap_ = new KeycapIllustration(introduction);
    layout->addWidget(keycap_);
    layout->addStretch(1);
    layout->addSpacing(2);
    return introduction;
}

QWidget* SuperKeyOnboardingView::makeAuthorization() {
    const SuperKeyGuideContent content = model_.content();
    auto* pane = new QWidget(panes_);
    QVBoxLayout* layout = column(pane);
    layout->setContentsMargins(paneMargins);
    // Empty for now: the words depend on whether the permission is there and come from refresh.
    title_ = heading(QString(), 17, -0.3, pane);
    title_->setObjectName(QStringLiteral("superKeyGuideTitle"));
    layout->addWidget(title_);
    layout->addSpacing(24);

    miniature_ = new QWidget(pane);
    // The miniature is a picture made of several widgets; the name on their container describes it
    // as one thing to assistive tools.
    miniature_->setAccessibleName(content.miniatureLabel);
    QVBoxLayout* miniature = column(miniature_, 8);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(1, 0, 1, 0);
    header->addWidget(text(content.paneName, 11, QFont::Normal, Ink::miniatureHeader, miniature_, false));
    header->addStretch(1);
    header->addWidget(
        text(QStringLiteral("局部示意"), 11, QFont::Normal, Ink::miniatureHeader, miniature_, false));
    miniature->addLayout(header);
    auto* program = new ProgramRow(ApplicationIcon::shared(model_.workspace()), miniature_);
    // Kept so that refresh can set the switch without searching the row for it.
    permissionSwitch_ = program->permissionSwitch();
    miniature->addWidget(program);
    layout->addWidget(miniature_);
    layout->addSpacing(18);
    layout->addWidget(new PermissionFreeUsageNotice(pane));

    auto* privacy = new QVBoxLayout;
    privacy->setSpacing(8);
    auto* note = new QHBoxLayout;
    note->setSpacing(8);
    auto* shield = new SymbolIcon(QStringLiteral("checkmark.shield"), 13, pane);
    // Tagged by hand as text() does for labels; applyColors recognises the icon by its type and
    // colours it through its own setter.
    shield->setProperty(inkProperty, static_cast<int>(Ink::secondaryText));
    note->addWidget(shield, 0, Qt::AlignTop);
    note->addWidget(text(QStringLiteral("按键处理在本机完成，不保存或上传输入文字。"), 12, QFont::Normal,
                         Ink::secondaryText, pane),
                    1);
    privacy->addLayout(note);
    auto* helpLink = new LinkButton(QStringLiteral("授权帮助"), QStringLiteral("chevron.right"), pane);
    connect(helpLink, &QAbstractButton::clicked, &model_, &SuperKeyOnboardingModel::openHelp);
    privacy->addWidget(helpLink);
    layout->addSpacing(16);
    layout->addLayout(privacy);

    // Refresh shows this line while a request is pending and hides it otherwise.
    waiting_ = text(QStringLiteral("等待授权，开启开关后自动完成。"), 12, QFont::Normal, Ink::link, pane);
    layout->addSpacing(12);
    layout->addWidget(waiting_);
    layout->addStretch(1);
    return pane;
}

// The help pane is made anew each time it opens, so every topic starts collapsed.
void SuperKeyOnboardingView::rebuildHelp() {
    const SuperKeyGuideContent content = model_.content();
    auto* pane = new QWidget(panes_);
    QVBoxLayout* layout = column(pane);
    layout->setContentsMargins(paneMargins);
    layout->addWidget(heading(QStringLiteral("授权帮助"), 17, -0.3, pane));
    layout->addSpacing(8);
    layout->addWidget(text(QStringLiteral("查看常见问题，或重新检查授权状态。"), 12, QFont::Normal,
                           Ink::secondaryText, pane));
    layout->addSpacing(21);

    auto* scroll = new QScrollArea(pane);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // A bar that comes and goes would change the width left for the topics as they open, and with
    // it where their lines wrap.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    QVBoxLayout* topics = column(list);
    // A local pointer lets the button factories below capture the model alone instead of the whole
    // view.
    SuperKeyOnboardingModel* model = &model_;
    // Parts come as functions rather than finished widgets, since their parent, the topic's body,
    // is made only here. Each is called once with that body, in the order in which it is to
    // appear.
    const auto topic = [&](const QString& title, const QList<std::function<QWidget*(QWidget*)>>& parts) {
        topics->addWidget(new GuideLine(Qt::Horizontal, list));
        auto* body = new QWidget;
        QVBoxLayout* bodyLayout = column(body, 9);
        bodyLayout->setContentsMargins(0, 8, 0, 14);
        for (const auto& part : parts) {
            // Aligned left, a part keeps its preferred width instead of being stretched across the
            // topic, so a link's clickable area ends with its text.
            bodyLayout->addWidget(part(body), 0, Qt::AlignLeft);
        }
        topics->addWidget(
            new SettingsDisclosure(title, std::nullopt, std::nullopt, true, std::nullopt, body, list));
    };
    const auto paragraph = [](const QString& words) {
        // The words are copied into the returned function, as the argument they refer to may be
        // gone when the topic calls it.
        return [words](QWidget* parent) -> QWidget* {
            QLabel* label = text(words, 12, QFont::Normal, Ink::secondaryText, parent);
            // The vertical policy makes the preferred height a lower limit, so the layout does not
            // squeeze a paragraph.
            label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            return label;
        };
    };
    const auto reveal = [model](QWidget* parent) -> QWidget* {
        auto* button = new LinkButton(QStringLiteral("在文件管理器中定位当前应用"), QString(), parent);
        connect(button, &QAbstractButton::clicked, model, &SuperKeyOnboardingModel::locateApplication);
        return button;
    };
    const auto settings = [model](QWidget* parent) -> QWidget* {
        auto* button = new LinkButton(QStringLiteral("打开系统设置"), QString(), parent);
        connect(button, &QAbstractButton::clicked, model, &SuperKeyOnboardingModel::openPermissionSettings);
        return button;
    };
    topic(QStringLiteral("不授权，可以使用哪些功能？"),
          {paragraph(QStringLiteral("可自定义快捷键呼出轮盘，也可为应用设置打开／隐藏快捷键。这些普通组合键无"
                                    "需额外授权；使用超级键才需要系统授权。"))});
    topic(QStringLiteral("列表里找不到 Corvelle"),
          {paragraph(QStringLiteral("在授权列表底部点击「+」，添加当前这份 Corvelle，再打开开关。")), reveal,
           settings});
    topic(QStringLiteral("开关已打开，超级键仍无法使用"),
          {paragraph(QStringLiteral("先关闭再打开 Corvelle 的授权开关，然后重新检查。")),
           paragraph(QStringLiteral(
               "更新后，旧授权有时需要重新添加：选中旧 Corvelle，点「−」移除，再点「+」添加当前应用。")),
           paragraph(QStringLiteral(
               "移除的是授权记录，不会卸载应用或清除设置。仍无效时，请退出并重新打开 Corvelle。")),
           reveal});
    topic(QStringLiteral("这项权限会怎样使用？"),
          {paragraph(QStringLiteral("macOS 将按键控制归入能力范围较广的系统权限。Corvelle "
                                    "用它识别和替换按键，按键处理在本机完成，不保存或上传输入文字。")),
           paragraph(QStringLiteral(
               "你可随时在系统设置中关闭 Corvelle 的开关，撤销授权。超级键会停止，普通快捷键仍可使用。"))});
    topic(content.keyFunctionTopic,
          {paragraph(content.triggerParagraph), paragraph(content.keyFunctionParagraph)});
    // Each topic brings the line above it; this one closes the list below the last.
    topics->addWidget(new GuideLine(Qt::Horizontal, list));
    topics->addStretch(1);
    // Handed over after its layout is filled: a scroll area may not show a widget whose layout is
    // added later.
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    // Points into the new pane from here on; the label it named before goes away with the old
    // pane.
    recheckResult_ = text(QString(), 12, QFont::Normal, Ink::link, pane);
    layout->addSpacing(12);
    layout->addWidget(recheckResult_);

    panes_->removeWidget(help_);
    // Taking a pane out of the stack does not delete it. The deletion waits for the event loop, so
    // a widget of the old pane whose signal is still being handled is not destroyed under it.
    help_->deleteLater();
    help_ = pane;
    panes_->addWidget(help_);
    // The labels just made carry their ink tags but no guide colours yet.
    applyColors(UiEnvironment::shared().colors());
}

void SuperKeyOnboardingView::refresh() {
    // The help pane is built on the step from closed to open, not on each refresh. Opening finds
    // the flag false and builds; a recheck finds it true and leaves the expanded topics alone;
    // closing clears it, so the next opening builds again.
    if (model_.showingHelp() && !helpBuilt_) {
        rebuildHelp();
    }
    helpBuilt_ = model_.showingHelp();
    const SuperKeyGuideContent content = model_.content();
    introductionBody_->setText(content.introductionBody);
    // The cast is unchecked and relies on makeIntroduction having created this very type; the same
    // holds for the switch below and its row.
    static_cast<KeycapIllustration*>(keycap_)->setKey(content.keycapSymbol, content.keycapName);
    title_->setText(model_.title());
    static_cast<PermissionSwitch*>(permissionSwitch_)->setOn(model_.permissionGranted());
    waiting_->setVisible(model_.requestedPermission());
    // The result label comes with the first build of the help pane, so it must not be touched
    // while help is closed.
    if (model_.showingHelp()) {
        recheckResult_->setVisible(model_.checkedPermission());
        recheckResult_->setText(SuperKeyGuideContent::recheckResult(model_.permissionGranted()));
    }
    panes_->setCurrentWidget(model_.showingHelp() ? help_ : authorization_);
    // The review titles stay as the constructor set them. The way back has a use only in help, so
    // outside it "完成" stands alone.
    if (model_.reviewOnly()) {
        secondary_->setVisible(model_.showingHelp());
    } else {
        secondary_->setTitle(model_.secondaryTitle());
        primary_->setTitle(model_.primaryTitle());
    }
}

// The colours passed in are not used: the guide has a palette of its own and needs just the call
// as a sign to recolour.
void SuperKeyOnboardingView::applyColors(const UiColors&) {
    const SuperKeyGuidePalette palette = guidePalette();
    QPalette base = this->palette();
    // These roles reach children that set no colours of their own, through Qt's palette
    // inheritance.
    base.setColor(QPalette::Window, palette.background());
    base.setColor(QPalette::Base, palette.background());
    base.setColor(QPalette::WindowText, palette.text());
    base.setColor(QPalette::Text, palette.text());
    setPalette(base);
    // The search goes through all levels and includes hidden widgets, so the pane not on show is
    // recoloured too.
    for (QWidget* widget : findChildren<QWidget*>()) {
        const QVariant ink = widget->property(inkProperty);
        // Widgets without a tag give an invalid value and keep their colours; without this test
        // they would be read as entry 0, the text ink.
        if (!ink.isValid()) {
            continue;
        }
        const QColor color = inkColor(static_cast<Ink>(ink.toInt()), palette);
        if (auto* symbol = qobject_cast<SymbolIcon*>(widget)) {
            symbol->setColor(color);
        } else {
            setTextColor(widget, color);
        }
    }
    update();
}

void SuperKeyOnboardingView::paintEvent(QPaintEvent*) {
    const SuperKeyGuidePalette palette = guidePalette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette.background());
    kit::strokeInside(painter, rect(), 20, palette.line(), 1);
}

void SuperKeyOnboardingView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted before the model acts, since cancelling may lead the presenter to take the
        // sheet away; the event and the view are left alone afterwards. In help, Esc goes back one
        // step instead of leaving the guide.
        event->accept();
        model_.exitCommand();
        return;
    }
    Sheet::keyPressEvent(event);
}

void SuperKeyOnboardingView::confirm() {
    // The primary button is the default action outside review; in review "完成" is the cancel action.
    if (!model_.reviewOnly()) {
        // The same path as a click, so with help open the default action rechecks the permission
        // rather than enabling the key.
        model_.primaryAction();
    }
}

void SuperKeyOnboardingView::start() {
    // Besides marking the guide as presented, this reads the trust again, which may have changed
    // since construction.
    model_.appear();
}

void SuperKeyOnboardingView::stop() {
    // Ends any wait, so a tick after the sheet has left the screen cannot finish the guide.
    model_.disappear();
}

} // namespace corvelle
