/*
 * Puts a section picker in a small window and connects it through a Binding to a page object that
 * holds the chosen section and counts writes. Tests click, press keys or send enter and leave
 * events to the items, then compare the page's value, the sliding bar's geometry and the picker's
 * focus and hover. The page is declared before the window because the picker keeps calling back
 * into it.
 */
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsSectionPicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Plays the part of the caller that owns the selection.
struct Page {
    SettingsSection value = SettingsSection::wheel;
    int writes = 0;

    // Both functions capture this object's address, so the page must stay where it is and outlive
    // the picker that uses the binding.
    Binding<SettingsSection> binding() {
        return {[this] { return value; },
                [this](const SettingsSection& chosen) {
                    value = chosen;
                    ++writes;
                }};
    }
};

// A window holding one picker, shown and active.
struct PickerWindow {
    // Builds and sizes the window but leaves showing it to the test; the hover test works without
    // it.
    explicit PickerWindow(Page& page) {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(16, 8, 16, 8);
        picker = new SettingsSectionPicker(page.binding());
        layout->addWidget(picker);
        layout->addStretch();
        window.resize(360, 56);
    }

    // Looks the item up by its section's title, and gives null if no button carries that name.
    QAbstractButton* item(SettingsSection section) const {
        return test::findByAccessibleName<QAbstractButton>(picker, section.title());
    }

    QWidget window;
    // Owned by the window, which becomes its parent when the layout adds it.
    SettingsSectionPicker* picker;
};

} // namespace

TEST(SettingsSectionPicker, ClickingAnItemWritesItsSectionAndMarksIt) {
    const test::EnvironmentScope scope(ColorScheme::light);
    Page page;
    PickerWindow shown(page);
    ASSERT_TRUE(test::showActive(shown.window));

    // The picker has an accessible name of its own, besides those of its items.
    EXPECT_EQ(test::findByAccessibleName(&shown.window, QStringLiteral("切换功能")), shown.picker);
    QAbstractButton* applications = shown.item(SettingsSection::applications);
    ASSERT_NE(applications, nullptr);
    EXPECT_EQ(applications->property("symbolName").toString(), QStringLiteral("command"));
    QTest::mouseClick(applications, Qt::LeftButton);
    EXPECT_EQ(page.value, SettingsSection::applications);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(applications)->state().checked);
    // Exactly one of the two may be checked, so the old item has to lose its mark.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(shown.item(SettingsSection::wheel))->state().checked);

    // The selected item again: the same value is written and nothing else changes.
    QTest::mouseClick(applications, Qt::LeftButton);
    EXPECT_EQ(page.value, SettingsSection::applications);
    // One write for each click, even though the second changed nothing.
    EXPECT_EQ(page.writes, 2);
}

// The bar's end position is the same either way; what differs is whether it is already there right
// after the click.
TEST(SettingsSectionPicker, BarSlidesToTheNewItemOrJumpsUnderReduceMotion) {
    for (const bool reduceMotion : {true, false}) {
        const test::EnvironmentScope scope(ColorScheme::light, reduceMotion);
        Page page;
        PickerWindow shown(page);
        ASSERT_TRUE(test::showActive(shown.window));
        QWidget* bar = shown.picker->selectionBar();
        const QRect start = shown.picker->barGeometry(SettingsSection::wheel);
        const QRect target = shown.picker->barGeometry(SettingsSection::applications);
        // Both positions are taken before the click. If they were equal, the checks below could
        // pass without any movement.
        ASSERT_NE(start, target);
        EXPECT_EQ(bar->geometry(), start);
        const QRect wheelItem = shown.item(SettingsSection::wheel)->geometry();
        // The bar lies along the bottom edge of the selected item.
        EXPECT_EQ(bar->geometry().bottom(), wheelItem.bottom());
        EXPECT_EQ(bar->size(), QSize(24, 2));

        QTest::mouseClick(shown.item(SettingsSection::applications), Qt::LeftButton);
        if (reduceMotion) {
            EXPECT_EQ(bar->geometry(), target);
        } else {
            // Straight after the click the bar must still be on its way; the wait then lets the
            // animation run until it arrives.
            EXPECT_NE(bar->geometry(), target);
            EXPECT_TRUE(QTest::qWaitFor([&] { return bar->geometry() == target; }));
        }
    }
}

TEST(SettingsSectionPicker, FocusRingFollowsTheKeyboardOnly) {
    const test::EnvironmentScope scope(ColorScheme::light);
    Page page;
    PickerWindow shown(page);
    ASSERT_TRUE(test::showActive(shown.window));
    QAbstractButton* wheel = shown.item(SettingsSection::wheel);
    QAbstractButton* applications = shown.item(SettingsSection::applications);

    QTest::mouseClick(applications, Qt::LeftButton);
    ASSERT_TRUE(applications->hasFocus());
    // The item has the keyboard focus, but it came from a click, so the picker reports no focused
    // section.
    EXPECT_EQ(shown.picker->focused(), std::nullopt);
    QTest::keyClick(applications, Qt::Key_Backtab);
    ASSERT_TRUE(wheel->hasFocus());
    EXPECT_EQ(shown.picker->focused(), SettingsSection::wheel);
    // Space chooses the focused item, taking the page's value from applications back to wheel.
    QTest::keyClick(wheel, Qt::Key_Space);
    EXPECT_EQ(page.value, SettingsSection::wheel);
    // A disabled picker must drop its focused section, even though keyboard navigation had set it.
    shown.picker->setEnabled(false);
    EXPECT_EQ(shown.picker->focused(), std::nullopt);
}

// The events arrive as enter wheel, enter applications, leave wheel. A leave may clear the hover
// only if it comes from the item that is still hovered, so applications stays until its own leave
// arrives.
TEST(SettingsSectionPicker, ALateExitKeepsTheNewerHover) {
    const test::EnvironmentScope scope(ColorScheme::light);
    Page page;
    PickerWindow shown(page);
    QAbstractButton* wheel = shown.item(SettingsSection::wheel);
    QAbstractButton* applications = shown.item(SettingsSection::applications);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(wheel, &enter);
    QApplication::sendEvent(applications, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(wheel, &leave);
    EXPECT_EQ(shown.picker->hovered(), SettingsSection::applications);
    QApplication::sendEvent(applications, &leave);
    EXPECT_EQ(shown.picker->hovered(), std::nullopt);
}

TEST(SettingsSectionPicker, RendersEnabledAndDisabled) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const bool enabled : {true, false}) {
            const test::EnvironmentScope scope(scheme);
            Page page;
            PickerWindow shown(page);
            shown.picker->setEnabled(enabled);
            ASSERT_TRUE(test::showActive(shown.window));
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            // Sent by hand so the hover does not depend on where the real pointer is.
            QApplication::sendEvent(shown.item(SettingsSection::applications), &enter);
            const QImage image = test::renderOnBackground(&shown.window);
            test::saveRender(image, QStringLiteral("section-picker-%1-%2")
                                        .arg(scheme == ColorScheme::dark ? u"dark" : u"light",
                                             enabled ? u"enabled" : u"disabled"));
            const UiColors colors = UiEnvironment::shared().colors();
            // The bar's geometry is relative to the picker, so the picker's position is added to
            // get window and image coordinates.
            const QRect bar = shown.picker->selectionBar()->geometry().translated(shown.picker->pos());
            const QColor barPixel = image.pixelColor(bar.center());
            QColor expected = colors.accent;
            // Disabling halves the bar's opacity, so the window background shows through it.
            expected.setAlphaF(enabled ? 1.0f : 0.5f);
            EXPECT_TRUE(test::near(barPixel, test::composited(colors.windowBackground, expected), 4))
                << barPixel.name().toStdString();
            // The hover wash shows only while enabled.
            const QWidget* hovered = shown.item(SettingsSection::applications);
            // Two pixels in from the item's left edge at half height, where the text does not
            // reach.
            const QColor corner =
                image.pixelColor(hovered->mapTo(&shown.window, QPoint(2, hovered->height() / 2)));
            QColor wash = colors.primaryText;
            // For opaque text the wash has an alpha of 0.025, which shifts a channel by at most
            // about 6 of 255 steps. The comparison below must therefore be tight, or a washed item
            // would pass for a plain one.
            wash.setAlphaF(wash.alphaF() * 0.025f);
            const QColor washed = test::composited(colors.windowBackground, wash);
            EXPECT_TRUE(test::near(corner, enabled ? washed : colors.windowBackground, 1))
                << corner.name().toStdString();
        }
    }
}
