/*
 * Drives disclosure rows that keep their own open state and rows that follow a caller's Binding,
 * then checks what accessibility tools are told, how the header's height grows, and how the rows
 * are painted. Input goes to the header button, and the outcome is read from the row's state and
 * from the visibility of its content. Visibility depends on the window, so those tests show it
 * before looking.
 */
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsDisclosure.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Returns a label without a parent; callers pass it straight to a row's constructor. Plain text
// keeps any markup in the string from being interpreted.
QWidget* makeContent(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The widget must have an accessible interface, since the result of the query is used without a
// check.
QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    return QAccessible::queryAccessibleInterface(widget)->text(kind);
}

} // namespace

TEST(SettingsDisclosure, RowsOfTheirOwnOpenAndCloseIndependently) {
    const test::EnvironmentScope scope(ColorScheme::light);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The nullopt before the content means no binding, so the row keeps its open state itself. It
    // starts closed.
    auto* first = new SettingsDisclosure(QStringLiteral("第一组"), std::nullopt, std::nullopt, true,
                                         std::nullopt, makeContent(QStringLiteral("内容一")));
    auto* second = new SettingsDisclosure(QStringLiteral("第二组"), std::nullopt, std::nullopt, true,
                                          std::nullopt, makeContent(QStringLiteral("内容二")));
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(400, 300);
    ASSERT_TRUE(test::showActive(window));
    EXPECT_FALSE(first->isExpanded());
    EXPECT_FALSE(first->content()->isVisible());

    // The header is looked up by the row's title, so this also shows that the title is its
    // accessible name.
    QTest::mouseClick(test::findByAccessibleName<QAbstractButton>(&window, QStringLiteral("第一组")),
                      Qt::LeftButton);
    EXPECT_TRUE(first->isExpanded());
    EXPECT_TRUE(first->content()->isVisible());
    // The second row must not react, as the two share no state.
    EXPECT_FALSE(second->isExpanded());
    EXPECT_FALSE(second->content()->isVisible());

    // Clicks on the empty space between the title and the chevron toggle too.
    QAbstractButton* header = first->header();
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() * 2 / 3, header->height() / 2));
    EXPECT_FALSE(first->isExpanded());
    EXPECT_FALSE(first->content()->isVisible());

    // The click before left the row closed, so Space on the focused header has to open it again.
    header->setFocus(Qt::TabFocusReason);
    QTest::keyClick(header, Qt::Key_Space);
    EXPECT_TRUE(first->isExpanded());
}

TEST(SettingsDisclosure, FollowsTheCallersBindingAndFlipsOnlyWhileItMayToggle) {
    const test::EnvironmentScope scope(ColorScheme::light);
    bool expanded = false;
    int writes = 0;
    // Stands in for a caller's state: reads come from the local variable and writes go back to it
    // and are counted. Both functions hold references to these locals, which are declared before
    // the window and so outlive the row.
    const Binding<bool> binding{[&] { return expanded; },
                                [&](const bool& value) {
                                    expanded = value;
                                    ++writes;
                                }};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The false is the permission to toggle, withheld here until setCanToggle() grants it.
    auto* row = new SettingsDisclosure(QStringLiteral("授权"), std::nullopt, std::nullopt, false, binding,
                                       makeContent(QStringLiteral("说明")));
    layout->addWidget(row);
    window.resize(400, 200);
    ASSERT_TRUE(test::showActive(window));

    QTest::mouseClick(row->header(), Qt::LeftButton);
    EXPECT_FALSE(row->header()->isEnabled());
    EXPECT_FALSE(expanded);
    // Checks the setter itself: an unchanged value could also come from a write of the same value,
    // but a count of 0 cannot.
    EXPECT_EQ(writes, 0);

    // The caller opens and closes the row even while the user may not.
    expanded = true;
    // Changing the variable tells the row nothing. refresh() makes it read the binding again, and
    // it does so although its header is disabled.
    row->refresh();
    EXPECT_TRUE(row->content()->isVisible());
    expanded = false;
    row->refresh();
    EXPECT_FALSE(row->content()->isVisible());

    row->setCanToggle(true);
    QTest::mouseClick(row->header(), Qt::LeftButton);
    EXPECT_TRUE(expanded);
    EXPECT_TRUE(row->content()->isVisible());
    QTest::mouseClick(row->header(), Qt::LeftButton);
    EXPECT_FALSE(expanded);
    // One write for each of the two clicks after toggling was allowed. The blocked click and the
    // two refreshes add none, so following the caller never writes back to it.
    EXPECT_EQ(writes, 2);
}

// The title, the state and the hint reach accessibility tools through separate texts: name, value
// and description. A summary is appended to the state in the value, so a row without one reports
// the state word alone.
TEST(SettingsDisclosure, TellsAccessibilityItsStateSummaryAndIdentifier) {
    const test::EnvironmentScope scope(ColorScheme::light);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const QString title = QStringLiteral("更多快捷键用法");
    const QString summary = QStringLiteral("扩展用法 · 搭配 Shift 多一组快捷键");
    auto* withSummary = new SettingsDisclosure(title, summary, QStringLiteral("keyboard"), true, std::nullopt,
                                               makeContent(QStringLiteral("内容")));
    auto* plain = new SettingsDisclosure(QStringLiteral("授权遇到问题？"), std::nullopt, std::nullopt, true,
                                         std::nullopt, makeContent(QStringLiteral("内容")));
    layout->addWidget(withSummary);
    layout->addWidget(plain);
    ASSERT_TRUE(test::showActive(window));

    QAbstractButton* header = test::findByAccessibleName<QAbstractButton>(&window, title);
    // Finding the header by the bare title shows that neither state nor summary has leaked into
    // its name.
    ASSERT_EQ(header, withSummary->header());
    // The identifier is a fixed prefix followed by the title, so changing a title changes it too.
    EXPECT_EQ(header->objectName(), QStringLiteral("settingsDisclosure.") + title);
    EXPECT_EQ(header->property("symbolName").toString(), QStringLiteral("keyboard"));
    EXPECT_EQ(accessibleText(header, QAccessible::Value), QStringLiteral("已收起，") + summary);
    EXPECT_EQ(accessibleText(header, QAccessible::Description), QStringLiteral("点击整行可展开或收起"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(header)->role(), QAccessible::Button);
    EXPECT_EQ(accessibleText(plain->header(), QAccessible::Value), QStringLiteral("已收起"));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(plain->header());
    // Presses the header the way an accessibility tool would, with no mouse or key event. The
    // state and the value text must both follow.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(plain->isExpanded());
    EXPECT_TRUE(accessible->state().expanded);
    EXPECT_EQ(accessibleText(plain->header(), QAccessible::Value), QStringLiteral("已展开"));
}

TEST(SettingsDisclosure, ALongSummaryWrapsAndGrowsTheHeader) {
    // The heights are those of Chinese text: without a font that has its glyphs, each character is a box of
    // another width and the lines break elsewhere.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        << "needs a font with Chinese glyphs (package fonts-noto-cjk)";
    const test::EnvironmentScope scope(ColorScheme::light);
    QString longSummary;
    // Twelve copies of a 16-character phrase make 192 characters, far too many for one line at the
    // widths tried below.
    for (int index = 0; index < 12; ++index) {
        longSummary += QStringLiteral("其他改键工具、密码输入与特殊场景");
    }
    // Neither row has content or is ever shown; only the header's height for a given width is
    // asked for.
    SettingsDisclosure shortRow(QStringLiteral("标题"), std::nullopt, std::nullopt, true, std::nullopt,
                                nullptr);
    SettingsDisclosure longRow(QStringLiteral("标题"), longSummary, std::nullopt, true, std::nullopt,
                               nullptr);
    EXPECT_EQ(shortRow.header()->heightForWidth(360), 44);
    const int wrapped = longRow.header()->heightForWidth(360);
    // More than twice the 44 px of a header with just a title, so the summary must have wrapped
    // over several lines.
    EXPECT_GT(wrapped, 90);
    // Taking a third off the width, from 360 to 240, must force more lines and a taller header.
    EXPECT_GT(longRow.header()->heightForWidth(240), wrapped);
}

// Paints an open row, a closed one and one that may not be toggled, in both schemes.
TEST(SettingsDisclosure, Renders) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const test::EnvironmentScope scope(scheme);
        QWidget sheet;
        auto* layout = new QVBoxLayout(&sheet);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(10);
        // Bound to the first row, so that row starts open without a click.
        bool open = true;
        auto* expanded = new SettingsDisclosure(
            QStringLiteral("更多快捷键用法"), QStringLiteral("常规用法 · 只呼出轮盘无需调整"),
            QStringLiteral("keyboard"), true, Binding<bool>::to(open),
            makeContent(QStringLiteral("按住超级键再按其他键，即可发送组合快捷键。")));
        auto* collapsed = new SettingsDisclosure(QStringLiteral("授权遇到问题？"),
                                                 QStringLiteral("找回系统设置中的 Corvelle 或重新检查权限"),
                                                 std::nullopt, true, std::nullopt, makeContent(QString()));
        auto* locked = new SettingsDisclosure(QStringLiteral("超级键使用遇到问题？"), std::nullopt,
                                              std::nullopt, false, std::nullopt, makeContent(QString()));
        static_cast<QLabel*>(expanded->content())
            ->setStyleSheet(
                QStringLiteral("color: %1").arg(UiEnvironment::shared().colors().secondaryText.name()));
        layout->addWidget(expanded);
        layout->addWidget(collapsed);
        layout->addWidget(locked);
        // Takes up the spare height, so the rows are not stretched to fill the 260 px sheet.
        layout->addStretch();
        sheet.resize(420, 260);
        ASSERT_TRUE(test::showActive(sheet));
        const QImage image = test::renderOnBackground(&sheet);
        test::saveRender(image, scheme == ColorScheme::dark ? QStringLiteral("disclosure-dark")
                                                            : QStringLiteral("disclosure-light"));
        // The symbol is drawn in the accent colour at the leading edge.
        bool accentFound = false;
        // A strip 24 px wide and as tall as the header, starting at the row's top left corner and
        // mapped to the sheet, whose coordinates match the image.
        const QRect symbolArea(expanded->mapTo(&sheet, QPoint(0, 0)),
                               QSize(24, expanded->header()->height()));
        // Searches the strip and stops at the first pixel close to the accent, so the test does
        // not depend on where exactly the symbol's strokes fall.
        for (int y = symbolArea.top(); y <= symbolArea.bottom() && !accentFound; ++y) {
            for (int x = symbolArea.left(); x <= symbolArea.right() && !accentFound; ++x) {
                accentFound = test::near(image.pixelColor(x, y), UiEnvironment::shared().colors().accent, 12);
            }
        }
        EXPECT_TRUE(accentFound);
    }
}
