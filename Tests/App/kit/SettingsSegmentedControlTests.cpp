/*
 * Drives the segmented control with simulated clicks, keys and hover events, then compares what
 * the caller's state, the accessibility tree and the rendered pixels say. Selection stands for the
 * caller: the control reads and writes it through a Binding, and direct assignments to its value
 * become visible after refresh(). Segments are found by their title as accessible name, so the
 * options' titles tie the helpers to the buttons. State is declared before the widgets that use
 * it, because the bindings point back into it until those widgets are destroyed.
 */
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsSegmentedControl.h"
#include "look/AppearanceMode.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

using Option = SettingsSegmentedControl::Option<AppearanceMode>;

// The order of allCases() becomes the order of the segments. The tests depend on it: system is
// index 0, light 1 and dark 2, which is what the arrow keys and the index checks assume.
QList<Option> appearanceOptions() {
    QList<Option> options;
    for (const AppearanceMode mode : AppearanceMode::allCases()) {
        options.append({mode, mode.title()});
    }
    return options;
}

// The caller's state behind the selection binding, counting every write.
struct Selection {
    AppearanceMode value = AppearanceMode::system;
    int writes = 0;

    // Both lambdas capture this, so the Selection must stay at its address and outlive the control
    // it is bound to. Copying it after binding would leave the control writing to the first
    // object.
    Binding<AppearanceMode> binding() {
        return {[this] { return value; },
                [this](const AppearanceMode& chosen) {
                    value = chosen;
                    // Counts a write even when the chosen value equals the current one, which lets
                    // a test tell a repeated write from no write at all.
                    ++writes;
                }};
    }
};

// The lookup starts at root, so two controls with equal titles in one window stay apart as long as
// the control itself is passed in.
QAbstractButton* segment(QWidget* root, AppearanceMode mode) {
    return test::findByAccessibleName<QAbstractButton>(root, mode.title());
}

// Asks the accessibility interface rather than the button, so the check covers the state that
// assistive tools are given.
bool isChecked(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->state().checked;
}

} // namespace

TEST(SettingsSegmentedControl, ChoosingASegmentWritesItsValue) {
    const test::EnvironmentScope scope(ColorScheme::light);
    Selection selection;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The control gets its parent from addWidget below, and window deletes it. Since selection is
    // declared before window, it is destroyed after the control that refers to it.
    auto* control =
        new SettingsSegmentedControl(QStringLiteral("外观"), selection.binding(), appearanceOptions());
    layout->addWidget(control);
    window.resize(360, 60);
    ASSERT_TRUE(test::showActive(window));

    EXPECT_EQ(test::findByAccessibleName(&window, QStringLiteral("外观")), control);
    QTest::mouseClick(segment(control, AppearanceMode::dark), Qt::LeftButton);
    EXPECT_EQ(selection.value, AppearanceMode::dark);
    EXPECT_TRUE(isChecked(segment(control, AppearanceMode::dark)));
    EXPECT_FALSE(isChecked(segment(control, AppearanceMode::system)));

    // The caller changes its state; the control follows once asked to refresh.
    selection.value = AppearanceMode::light;
    control->refresh();
    // Light is the second option, hence index 1.
    EXPECT_EQ(control->selectedIndex(), 1);
    EXPECT_TRUE(isChecked(segment(control, AppearanceMode::light)));
    EXPECT_FALSE(isChecked(segment(control, AppearanceMode::dark)));

    // Equal widths share the row.
    EXPECT_EQ(segment(control, AppearanceMode::system)->width(),
              segment(control, AppearanceMode::dark)->width());
}

// Uses bool as the value type to show that the control isn't tied to AppearanceMode. The index
// follows the option order, not the value: true is listed first and gives 0, false gives 1.
TEST(SettingsSegmentedControl, TakesBooleanChoices) {
    const test::EnvironmentScope scope(ColorScheme::light);
    bool useHyperKey = true;
    SettingsSegmentedControl control(
        QStringLiteral("方式"), Binding<bool>::to(useHyperKey),
        {{true, QStringLiteral("超级键")}, {false, QStringLiteral("普通快捷键")}});
    // No layout sizes this top-level control, so it takes its own size hint to give the segments
    // an area that the simulated click can hit.
    control.resize(control.sizeHint());
    control.show();
    EXPECT_EQ(control.selectedIndex(), 0);
    QTest::mouseClick(test::findByAccessibleName<QAbstractButton>(&control, QStringLiteral("普通快捷键")),
                      Qt::LeftButton);
    EXPECT_FALSE(useHyperKey);
    EXPECT_EQ(control.selectedIndex(), 1);
}

// Each row starts from a selected segment, presses one key there and checks the value, the number
// of writes and the focus. For example, light with Right gives dark, one write, and focus on the
// dark segment. Up and Down must leave all three alone.
TEST(SettingsSegmentedControl, ArrowKeysMoveTheChoiceAndStopAtTheEnds) {
    const test::EnvironmentScope scope(ColorScheme::light);
    struct Case {
        AppearanceMode start;
        Qt::Key key;
        AppearanceMode expected;
        int writes;
    };
    const Case cases[] = {
        {AppearanceMode::system, Qt::Key_Right, AppearanceMode::light, 1},
        {AppearanceMode::light, Qt::Key_Right, AppearanceMode::dark, 1},
        {AppearanceMode::light, Qt::Key_Left, AppearanceMode::system, 1},
        // At either end the value is written again unchanged.
        {AppearanceMode::dark, Qt::Key_Right, AppearanceMode::dark, 1},
        {AppearanceMode::system, Qt::Key_Left, AppearanceMode::system, 1},
        {AppearanceMode::light, Qt::Key_Up, AppearanceMode::light, 0},
        {AppearanceMode::light, Qt::Key_Down, AppearanceMode::light, 0},
    };
    for (const Case& c : cases) {
        // A new Selection and window per row keep the write count at zero before the key press and
        // stop focus from carrying over.
        Selection selection{c.start, 0};
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* control =
            new SettingsSegmentedControl(QStringLiteral("外观"), selection.binding(), appearanceOptions());
        layout->addWidget(control);
        ASSERT_TRUE(test::showActive(window));
        QAbstractButton* focusedSegment = segment(control, c.start);
        // The key press is meant for a focused segment, and the window was activated above so that
        // setFocus takes effect at once.
        focusedSegment->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focusedSegment, c.key);
        EXPECT_EQ(selection.value, c.expected) << c.start.rawValue().toStdString() << " " << c.key;
        EXPECT_EQ(selection.writes, c.writes) << c.start.rawValue().toStdString() << " " << c.key;
        // Focus has to travel with the choice, otherwise the next arrow key would start from the
        // wrong segment. Where expected equals start, this checks that focus stayed put.
        EXPECT_EQ(QApplication::focusWidget(), segment(control, c.expected))
            << c.start.rawValue().toStdString();
    }
}

// Covers two reasons for an arrow key to do nothing: no current segment to move from, and a
// disabled control.
TEST(SettingsSegmentedControl, ArrowsKeepASelectionThatMatchesNoOptionAndADisabledControl) {
    const test::EnvironmentScope scope(ColorScheme::light);
    Selection selection{AppearanceMode::dark, 0};
    // Dark is left out on purpose while the selection holds dark, so no option matches.
    const QList<Option> twoOptions{{AppearanceMode::system, AppearanceMode(AppearanceMode::system).title()},
                                   {AppearanceMode::light, AppearanceMode(AppearanceMode::light).title()}};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* control = new SettingsSegmentedControl(QStringLiteral("外观"), selection.binding(), twoOptions);
    layout->addWidget(control);
    ASSERT_TRUE(test::showActive(window));
    EXPECT_EQ(control->selectedIndex(), std::nullopt);
    for (QAbstractButton* button : control->findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(isChecked(button));
    }
    QAbstractButton* first = segment(control, AppearanceMode::system);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Right);
    QTest::keyClick(first, Qt::Key_Left);
    EXPECT_EQ(selection.value, AppearanceMode::dark);
    // Zero writes separates this from the ends of the row, where the unchanged value is written
    // once.
    EXPECT_EQ(selection.writes, 0);

    // With system selected, Right would normally move to light, so being disabled is what must
    // stop the key here. The direct assignment bypasses the binding and leaves the count at zero.
    selection.value = AppearanceMode::system;
    control->refresh();
    control->setEnabled(false);
    QTest::keyClick(first, Qt::Key_Right);
    QTest::mouseClick(segment(control, AppearanceMode::light), Qt::LeftButton);
    EXPECT_EQ(selection.value, AppearanceMode::system);
    EXPECT_EQ(selection.writes, 0);
}

// Sends the events in the order enter first, enter second, leave first. The leave comes from a
// segment that is no longer hovered and must not clear index 1; the leave from the second segment
// then does. The control is never shown, so the hover state comes from these events.
TEST(SettingsSegmentedControl, ALateExitKeepsTheNewerHover) {
    const test::EnvironmentScope scope(ColorScheme::light);
    Selection selection;
    SettingsSegmentedControl control(QStringLiteral("外观"), selection.binding(), appearanceOptions());
    QAbstractButton* first = segment(&control, AppearanceMode::system);
    QAbstractButton* second = segment(&control, AppearanceMode::light);
    QEnterEvent enterFirst(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(first, &enterFirst);
    EXPECT_EQ(control.hoveredIndex(), 0);
    QEnterEvent enterSecond(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(second, &enterSecond);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(first, &leave);
    EXPECT_EQ(control.hoveredIndex(), 1);
    QApplication::sendEvent(second, &leave);
    EXPECT_EQ(control.hoveredIndex(), std::nullopt);
}

TEST(SettingsSegmentedControl, RendersTheSelectedSegmentPerScheme) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Lives inside the loop so that the sheet is built, drawn and destroyed under one scheme
        // before the next begins.
        const test::EnvironmentScope scope(scheme);
        Selection selected{AppearanceMode::light, 0};
        // Dark isn't among the two options, so noMatch must draw bare track under both of its
        // segments.
        Selection unmatched{AppearanceMode::dark, 0};
        const QList<Option> twoOptions{
            {AppearanceMode::system, AppearanceMode(AppearanceMode::system).title()},
            {AppearanceMode::light, AppearanceMode(AppearanceMode::light).title()}};
        QWidget sheet;
        auto* layout = new QVBoxLayout(&sheet);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(14);
        auto* control =
            new SettingsSegmentedControl(QStringLiteral("外观"), selected.binding(), appearanceOptions());
        auto* noMatch = new SettingsSegmentedControl(QStringLiteral("无"), unmatched.binding(), twoOptions);
        auto* disabled =
            new SettingsSegmentedControl(QStringLiteral("停用"), selected.binding(), appearanceOptions());
        disabled->setEnabled(false);
        layout->addWidget(control);
        layout->addWidget(noMatch);
        layout->addWidget(disabled);
        sheet.resize(380, 160);
        ASSERT_TRUE(test::showActive(sheet));
        const QImage image = test::renderOnBackground(&sheet);
        test::saveRender(image, scheme == ColorScheme::dark ? QStringLiteral("segmented-dark")
                                                            : QStringLiteral("segmented-light"));

        const UiColors colors = UiEnvironment::shared().colors();
        QColor trackFill = colors.primaryText;
        // Scales the text colour's own alpha instead of replacing it: opaque text gives 0.035,
        // text at 0.8 gives 0.028.
        trackFill.setAlphaF(trackFill.alphaF() * 0.035f);
        const QColor track = test::composited(colors.windowBackground, trackFill);
        QColor tint = colors.accent;
        tint.setAlphaF(0.12f);
        // The dark scheme lays the accent at 12% over the track, so the track colour is part of
        // the result. The light scheme expects plain white.
        const QColor selectedPlate =
            scheme == ColorScheme::dark ? test::composited(track, tint) : QColor(Qt::white);
        // Samples 4 pixels in from the segment's left edge at half height, away from the middle
        // where a title would disturb the colour. mapTo turns the point into sheet coordinates,
        // which the image uses.
        const auto plateAt = [&](SettingsSegmentedControl* owner, AppearanceMode mode) {
            const QWidget* button = segment(owner, mode);
            return image.pixelColor(button->mapTo(&sheet, QPoint(4, button->height() / 2)));
        };
        EXPECT_TRUE(test::near(plateAt(control, AppearanceMode::light), selectedPlate))
            << plateAt(control, AppearanceMode::light).name().toStdString();
        EXPECT_TRUE(test::near(plateAt(control, AppearanceMode::system), track));
        EXPECT_TRUE(test::near(plateAt(noMatch, AppearanceMode::system), track));
        EXPECT_TRUE(test::near(plateAt(noMatch, AppearanceMode::light), track));
        // Dimmed, a selected segment keeps its selected look.
        QColor dimmed = selectedPlate;
        // The plate is opaque, so fading it to 45% mixes it with the window background and not
        // with the track. A white channel over a background channel of 200 gives 0.45 * 255 + 0.55
        // * 200, about 225. The wider tolerance of 4 absorbs the extra rounding.
        dimmed.setAlphaF(0.45f);
        EXPECT_TRUE(test::near(plateAt(disabled, AppearanceMode::light),
                               test::composited(colors.windowBackground, dimmed), 4))
            << plateAt(disabled, AppearanceMode::light).name().toStdString();
    }
}
