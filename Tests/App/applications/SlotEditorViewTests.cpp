/*
 * Exercises the slot editor through a real, shown widget and reads back its texts, accessibility
 * data, rendered pixels and button state. An EnvironmentScope with a colour scheme comes before
 * the Editor in these tests, so the editor is built, drawn and destroyed inside that scheme. The
 * Editor fixes the width, shows the view and counts the edit callbacks. Tables of cases cover slot
 * contents and title fitting, while the button tests send events or change state and then read the
 * button's body.
 */
#include "applications/SlotEditorView.h"
#include "kit/FittedText.h"
#include "kit/KitTestSupport.h"
#include "kit/SymbolIcon.h"
#include "wheel/EmptySlotPlaceholder.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"

#include <QEnterEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using Kind = LaunchItem::Kind;

// One flat colour lets a test recognise the icon from a single pixel sampled well inside the drawn
// image.
QIcon solidIcon(const QColor& color) {
    QPixmap pixmap(64, 64);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The editor in a window of its own width, as the main window shows it.
struct Editor {
    // The callback captures this, so an Editor has to stay where it was constructed; a copy or
    // move would leave the count going to the old object.
    Editor(Direction direction, const std::optional<LaunchItem>& item, const LaunchItemIcon& icon = {})
        : view(direction, item, icon, [this] { ++edits; }) {
        // Only the width is imposed; the height is the one the view chose itself.
        view.resize(320, view.height());
        view.show();
    }
    QWidget* shownIcon() const { return view.findChild<QStackedWidget*>()->currentWidget(); }
    // Asks the accessibility interface, not the widget's accessibleName property, so the result is
    // what assistive technology receives.
    QString accessibleName(QWidget* widget) const {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }

    // Declared before view, so it is initialised before the view gets the callback and is still
    // there while the view is destroyed.
    int edits = 0;
    SlotEditorView view;
};

TEST(SlotEditor, ShowsWhatTheSlotHolds) {
    test::EnvironmentScope environment(ColorScheme::light);
    const QString north = Direction(Direction::north).title();
    const QString east = Direction(Direction::east).title();
    struct Case {
        Direction direction;
        std::optional<LaunchItem> item;
        QString title;
        int titlePixels;
        QString location;
        QString locationName;
        QString button;
        QString symbol;
        QString buttonName;
    };
    // The visible location is a short form and the accessible name carries the whole target:
    // "/usr/share/applications/editor.desktop" shows as "applications / editor.desktop", and the
    // website shows just its host. An empty slot has the smaller title and the plus symbol.
    const Case cases[] = {
        {Direction::north, std::nullopt, "这个方向还空着", 18, "添加应用、文件夹或网页",
         "添加应用、文件夹或网页", "添加入口…", "plus", "添加" + north + "方入口"},
        {Direction::north, LaunchItem{"Docs", "https://docs.example.com/a?b=c", Kind::website}, "Docs", 22,
         "docs.example.com", "网址：https://docs.example.com/a?b=c", "更换入口…", "",
         "更换" + north + "方入口"},
        {Direction::east, LaunchItem{"Editor", "/usr/share/applications/editor.desktop", Kind::application},
         "Editor", 22, "applications / editor.desktop", "位置：/usr/share/applications/editor.desktop",
         "更换入口…", "", "更换" + east + "方入口"},
    };
    for (const Case& c : cases) {
        Editor editor(c.direction, c.item, {std::nullopt, solidIcon(Qt::red), {}});
        const std::string label = c.title.toStdString();
        EXPECT_EQ(editor.view.title().text(), c.title) << label;
        EXPECT_EQ(editor.view.title().textFont().pixelSize(), c.titlePixels) << label;
        EXPECT_EQ(editor.view.title().accessibleRole(), QAccessible::Heading) << label;
        EXPECT_EQ(editor.view.location().text(), c.location) << label;
        EXPECT_EQ(editor.accessibleName(&editor.view.location()), c.locationName) << label;
        // One comparison covers both situations: a filled slot must have its full target in the
        // tooltip, and an empty slot must not repeat its hint there.
        EXPECT_EQ(
            editor.view.location().toolTip().contains(c.item ? c.item->target : "添加应用、文件夹或网页"),
            c.item.has_value())
            << label;
        EXPECT_EQ(editor.view.button().text(), c.button) << label;
        EXPECT_EQ(editor.view.button().symbolName(), c.symbol) << label;
        EXPECT_EQ(editor.accessibleName(&editor.view.button()), c.buttonName) << label;
        EXPECT_TRUE(editor.view.button().toolTip().contains("选择应用、文件夹或网页")) << label;
        QTest::mouseClick(&editor.view.button(), Qt::LeftButton);
        // The editor is new for each case, so exactly 1 means that this click ran the callback
        // once.
        EXPECT_EQ(editor.edits, 1) << label;
    }
}

TEST(SlotEditor, DrawsThePlaceholderTheGlobeOrTheIcon) {
    {
        // The inner block ends the light environment, after both of its editors are gone, before
        // the dark one below begins.
        test::EnvironmentScope environment(ColorScheme::light);
        Editor empty(Direction::south, std::nullopt);
        // The search starts at the page on display, so a placeholder on a hidden page would not
        // satisfy it.
        auto* placeholder = empty.shownIcon()->findChild<EmptySlotPlaceholder*>();
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->size(), QSize(70, 70));
        EXPECT_FALSE(placeholder->isEmphasized());
        test::saveRender(test::renderOnBackground(&empty.view), "slot-editor-empty");

        Editor website(Direction::south, LaunchItem{"Docs", "https://docs.example.com", Kind::website});
        auto* globe = website.shownIcon()->findChild<SymbolIcon*>();
        ASSERT_NE(globe, nullptr);
        EXPECT_EQ(globe->symbolName(), "globe");
        EXPECT_EQ(globe->color(), UiColors::forScheme(ColorScheme::light).accent);
        test::saveRender(test::renderOnBackground(&website.view), "slot-editor-website");
    }
    test::EnvironmentScope environment(ColorScheme::dark);
    Editor application(Direction::south, LaunchItem{"Editor", "/opt/editor.desktop", Kind::application},
                       {std::nullopt, solidIcon(QColor(30, 160, 40)), {}});
    auto* image = application.shownIcon()->findChild<QLabel*>();
    ASSERT_NE(image, nullptr);
    const QImage drawn = image->grab().toImage();
    // The centre is taken from the grabbed image itself, because its pixel size can differ from
    // the label's on a scaled screen.
    EXPECT_TRUE(test::near(drawn.pixelColor(drawn.rect().center()), QColor(30, 160, 40)));
    test::saveRender(test::renderOnBackground(&application.view), "slot-editor-application-dark");
}

TEST(SlotEditor, ALongNameShrinksThenWrapsThenIsTruncated) {
    test::EnvironmentScope environment(ColorScheme::light);
    Editor editor(Direction::west, LaunchItem{"x", "/opt/x.desktop", Kind::application});
    FittedText& title = editor.view.title();
    const qreal width = title.width();
    struct Case {
        QString name;
        int lines;
        bool shrunk;
        bool truncated;
    };
    // The second name wraps while keeping its full size. The third has 161 characters, which do
    // not fit on two lines even when shrunk, so it ends in an ellipsis.
    const Case cases[] = {
        {"Editor", 1, false, false},
        {"A Somewhat Longer Application Name", 2, false, false},
        {QString("Very Long Application Name ").repeated(6).trimmed(), 2, true, true},
    };
    for (const Case& c : cases) {
        title.setText(c.name);
        const FittedText::Fitting fitting = title.fitting(width);
        EXPECT_EQ(fitting.lines.size(), c.lines) << c.name.toStdString();
        EXPECT_EQ(fitting.scale < 1, c.shrunk) << c.name.toStdString();
        // The scale may not go below 0.85; the tiny allowance absorbs floating-point rounding.
        EXPECT_GE(fitting.scale, 0.85 - 1e-9) << c.name.toStdString();
        EXPECT_EQ(fitting.lines.last().endsWith(QChar(0x2026)), c.truncated) << c.name.toStdString();
    }
    // Once laid out, the title is as tall as its two lines.
    test::processPendingEvents();
    // The long name was set last, so it is the one laid out here. With a font height of 30 the
    // bound would be 2 * 30 * 0.85 - 1 = 50.
    EXPECT_GE(title.height(), 2 * QFontMetrics(title.textFont()).height() * 0.85 - 1);
    test::saveRender(test::renderOnBackground(&editor.view), "slot-editor-long-name");
}

TEST(SlotEditor, TheButtonLightsUpWhileHoveredAndDimsWhilePressed) {
    test::EnvironmentScope environment(ColorScheme::light, true);
    Editor editor(Direction::north, std::nullopt);
    SlotEditorActionButton& button = editor.view.button();
    EXPECT_FALSE(button.body().isActive());
    EXPECT_EQ(button.body().opacity(), 1);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.body().isActive());
    const QImage hovered = button.grab().toImage();
    const QColor accent = UiColors::forScheme(ColorScheme::light).accent;
    // Text edges are blended with the background, so one pixel close to the accent is enough, and
    // the flag ends both loops.
    bool accentInk = false;
    for (int x = 0; x < hovered.width() && !accentInk; ++x) {
        for (int y = 0; y < hovered.height() && !accentInk; ++y) {
            accentInk = test::near(hovered.pixelColor(x, y), accent, 10);
        }
    }
    EXPECT_TRUE(accentInk);

    button.setDown(true);
    EXPECT_EQ(button.body().opacity(), 0.7);
    button.setDown(false);
    // No leave event was sent, so the highlight has to go because of disabling alone. The button
    // is released first, which keeps the pressed opacity out of the 0.4.
    button.setEnabled(false);
    EXPECT_FALSE(button.body().isActive());
    EXPECT_EQ(button.body().opacity(), 0.4);
}

TEST(SlotEditor, TheFocusRingShowsOnlyAfterKeyboardFocus) {
    test::EnvironmentScope environment(ColorScheme::light);
    Editor editor(Direction::north, std::nullopt);
    ASSERT_TRUE(test::showActive(editor.view));
    SlotEditorActionButton& button = editor.view.button();
    button.setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(button.body().showsFocusRing());
    // Focusing a widget that already has focus delivers no new focus event, so without this the
    // Tab reason would never arrive.
    button.clearFocus();
    button.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(button.body().showsFocusRing());
}

} // namespace
} // namespace corvelle
