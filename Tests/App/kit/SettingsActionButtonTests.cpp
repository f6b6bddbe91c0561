/*
 * Tests the button's look first as plain values, where a state goes in and colours, scale and
 * opacity come out, and then on live buttons driven by mouse and keyboard. A last test lays out
 * the tones and sizes in a grid and samples one plate. In the live tests the environment scope is
 * declared before the window, so the widgets are destroyed while their environment is still
 * shared.
 */
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsActionButton.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;
using Body = SettingsActionButtonStyle::ActionBody;

// The order sets the rows of the rendered sheet; that test reads row 1 as the secondary tone, so
// moving entries here changes what it samples.
constexpr Tone tones[] = {Tone::primary, Tone::secondary, Tone::quiet, Tone::link, Tone::destructive};
// The order sets the columns within each group of three in the rendered sheet: regular, compact,
// icon.
constexpr Size sizes[] = {Size::regular, Size::compact, Size::icon};

const char* toneName(Tone tone) {
    switch (tone) {
    case Tone::primary:
        return "primary";
    case Tone::secondary:
        return "secondary";
    case Tone::quiet:
        return "quiet";
    case Tone::link:
        return "link";
    case Tone::destructive:
        return "destructive";
    }
    // Reached only by a value that has no case above.
    return "?";
}

// Fills the fields by position. The two fixed false values are states that the colour table does
// not vary. Several neighbouring fields are bools, so a swapped pair would still compile and the
// rows would quietly test another state.
Body body(Tone tone, Size size, ColorScheme scheme, bool enabled, bool hovering, bool pressed) {
    return {tone, size, scheme, enabled, false, false, hovering, pressed};
}

QColor pixel(const QImage& image, QPoint point) {
    return image.pixelColor(point);
}

} // namespace

// Each row pairs one state with the foreground, background and border it must give. The rows sit
// where the rules change over: hover on a disabled button lightens a primary plate but does
// nothing to a secondary one, and press wins over hover when both are set.
TEST(SettingsActionButtonStyle, StateRulesAtTheirEdges) {
    const UiColors light = UiColors::forScheme(ColorScheme::light);
    const UiColors dark = UiColors::forScheme(ColorScheme::dark);
    // Scales the alpha a colour already has instead of replacing it: alpha 0.8 with factor 0.5
    // gives 0.4. Only for an opaque colour is the factor also the final alpha.
    const auto opacity = [](const QColor& color, qreal factor) {
        QColor result = color;
        result.setAlphaF(static_cast<float>(color.alphaF() * factor));
        return result;
    };
    struct Case {
        const char* name;
        Body body;
        QColor foreground;
        QColor background;
        QColor border;
    };
    const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
    const Case cases[] = {
        {"disabled primary keeps its plate",
         body(Tone::primary, Size::regular, ColorScheme::light, false, false, false), light.textOnAccent,
         light.accent, clear},
        {"hover lightens a disabled primary plate too",
         body(Tone::primary, Size::regular, ColorScheme::light, false, true, false), light.textOnAccent,
         opacity(light.accent, 0.9), clear},
        {"pressed primary", body(Tone::primary, Size::compact, ColorScheme::dark, true, true, true),
         dark.textOnAccent, opacity(dark.accent, 0.8), clear},
        {"disabled secondary never takes the accent",
         body(Tone::secondary, Size::regular, ColorScheme::light, false, true, false), light.primaryText,
         QColor::fromRgbF(1, 1, 1, 0.9f), QColor::fromRgbF(0, 0, 0, 0.085f)},
        {"resting dark secondary",
         body(Tone::secondary, Size::compact, ColorScheme::dark, true, false, false), dark.primaryText,
         QColor::fromRgbF(1, 1, 1, 0.055f), QColor::fromRgbF(1, 1, 1, 0.075f)},
        {"hovered secondary", body(Tone::secondary, Size::regular, ColorScheme::light, true, true, false),
         light.accent, opacity(light.accent, 0.075), opacity(light.accent, 0.28)},
        {"pressed secondary", body(Tone::secondary, Size::regular, ColorScheme::light, true, true, true),
         light.accent, opacity(light.accent, 0.13), opacity(light.accent, 0.28)},
        {"secondary icon has no plate at rest",
         body(Tone::secondary, Size::icon, ColorScheme::light, true, false, false), light.secondaryText,
         clear, clear},
        {"quiet at rest", body(Tone::quiet, Size::compact, ColorScheme::dark, true, false, false),
         dark.secondaryText, clear, clear},
        {"hovered quiet", body(Tone::quiet, Size::icon, ColorScheme::dark, true, true, false), dark.accent,
         opacity(dark.primaryText, 0.055), clear},
        {"link at rest", body(Tone::link, Size::compact, ColorScheme::light, true, false, false),
         light.accent, clear, clear},
        {"hovered link", body(Tone::link, Size::compact, ColorScheme::dark, true, true, false), dark.accent,
         opacity(dark.primaryText, 0.055), clear},
        {"destructive text is red at rest",
         body(Tone::destructive, Size::regular, ColorScheme::light, true, false, false), light.red,
         opacity(light.red, 0.035), opacity(light.red, 0.18)},
        {"active destructive", body(Tone::destructive, Size::compact, ColorScheme::light, true, true, false),
         light.red, opacity(light.red, 0.10), opacity(light.red, 0.32)},
        {"destructive icon turns red only when active",
         body(Tone::destructive, Size::icon, ColorScheme::dark, true, false, false), dark.secondaryText,
         opacity(dark.red, 0), opacity(dark.red, 0)},
        {"active destructive icon", body(Tone::destructive, Size::icon, ColorScheme::dark, true, true, false),
         dark.red, opacity(dark.red, 0.10), opacity(dark.red, 0)},
    };
    // Two fully transparent colours count as equal whatever their red, green and blue, so red at
    // alpha 0 matches the clear colour. Others are compared at 8 bits a channel, which hides tiny
    // floating-point differences.
    const auto same = [](const QColor& a, const QColor& b) {
        return (a.alpha() == 0 && b.alpha() == 0) || a.rgba() == b.rgba();
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(c.body.foreground(), c.foreground)) << c.name;
        EXPECT_TRUE(same(c.body.background(), c.background)) << c.name;
        EXPECT_TRUE(same(c.body.border(), c.border)) << c.name;
    }

    // One body is changed step by step from here on, so each check builds on the fields set before
    // it.
    Body pressed = body(Tone::secondary, Size::regular, ColorScheme::light, true, true, true);
    EXPECT_LT(pressed.scale(), 1.0);
    pressed.reduceMotion = true;
    EXPECT_EQ(pressed.scale(), 1.0);
    // Motion is allowed again before the button is disabled, so the next check can pass only
    // because of the disabled state.
    pressed.reduceMotion = false;
    pressed.isEnabled = false;
    EXPECT_EQ(pressed.scale(), 1.0);
    // Focus alone does not bring the ring: the body is still disabled here, which also makes it
    // dimmer.
    pressed.isFocused = true;
    EXPECT_FALSE(pressed.showsFocusRing());
    EXPECT_LT(pressed.opacity(), 1.0);
}

TEST(SettingsActionButton, DisabledButtonIsDimmedAndDoesNothing) {
    const test::EnvironmentScope scope(ColorScheme::light);
    QWidget window;
    auto* button = new SettingsActionButton(QStringLiteral("保存"), {Tone::primary, Size::regular}, &window);
    button->move(10, 10);
    button->resize(120, button->sizeHint().height());
    window.resize(140, 60);
    ASSERT_TRUE(test::showActive(window));
    // A count of real clicks, taken from the signal and not from the look of the button.
    QSignalSpy clicks(button, &QAbstractButton::clicked);

    // Shows that a click does get through while the button is enabled; without this, the unchanged
    // count further down would prove nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    const QColor background = UiEnvironment::shared().colors().windowBackground;
    // In window coordinates, with the button at (10, 10): 4 px in from its left edge and 10 px
    // down, on the plate and clear of the text.
    const QPoint plate(14, 20);
    const QImage enabled = test::renderOnBackground(&window);
    EXPECT_TRUE(test::near(pixel(enabled, plate), UiEnvironment::shared().colors().accent));

    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    // Space is the keyboard's way to press a button, so both routes are tried. The count has to
    // stay at 1.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    const QImage disabled = test::renderOnBackground(&window);
    QColor dimmed = UiEnvironment::shared().colors().accent;
    // The accent plate at 40 percent over the window background is what a disabled primary button
    // should show. The plate itself keeps its colour; the dimming comes from the opacity.
    dimmed.setAlphaF(0.4f);
    EXPECT_TRUE(test::near(pixel(disabled, plate), test::composited(background, dimmed)))
        << pixel(disabled, plate).name().toStdString();
}

TEST(SettingsActionButton, FocusRingShowsAfterTabAndNeverAfterAClick) {
    const test::EnvironmentScope scope(ColorScheme::light);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    auto* first = new SettingsActionButton(QStringLiteral("取消"), {Tone::quiet, Size::regular}, &window);
    auto* second = new SettingsActionButton(QStringLiteral("继续"), {Tone::primary, Size::regular}, &window);
    layout->addWidget(first);
    layout->addWidget(second);
    ASSERT_TRUE(test::showActive(window));

    // A click does move the focus, which is asserted first, so the missing ring is due to how the
    // focus arrived and not to its absence.
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_FALSE(second->isFocusRingVisible());

    // The window has just two focusable widgets, so Tab from the second wraps round to the first.
    QTest::keyClick(second, Qt::Key_Tab);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_TRUE(first->isFocusRingVisible());
    // The ring lies 3 px outside the button; it shows in the accent colour there.
    const QImage ringed = test::renderOnBackground(&window);
    // Two pixels above the button's top edge, which falls within the ring's reach. The 20 px
    // margin leaves room for it inside the window.
    const QPoint outside(first->geometry().center().x(), first->geometry().top() - 2);
    EXPECT_FALSE(test::near(pixel(ringed, outside), UiEnvironment::shared().colors().windowBackground, 10));
    test::saveRender(ringed, QStringLiteral("button-focus-ring"));

    // Going backwards from the first button wraps round to the second, and the ring must move with
    // the focus.
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_TRUE(second->isFocusRingVisible());
    EXPECT_FALSE(first->isFocusRingVisible());
    // The click takes focus from a button that was showing its ring, so the ring has to vanish
    // there without appearing here.
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_FALSE(first->isFocusRingVisible());
    EXPECT_FALSE(second->isFocusRingVisible());
    const QImage clicked = test::renderOnBackground(&window);
    // The same point that was coloured by the ring is plain window background again.
    EXPECT_TRUE(test::near(pixel(clicked, outside), UiEnvironment::shared().colors().windowBackground));

    // A disabled button is skipped by the Tab key, so it must not gain a ring.
    first->setEnabled(false);
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_FALSE(first->isFocusRingVisible());
}

// Runs once with motion and once without; hovering and pressing must register both times, and only
// the shrinking differs.
TEST(SettingsActionButton, FollowsThePointer) {
    for (const bool reduceMotion : {false, true}) {
        const test::EnvironmentScope scope(ColorScheme::light, reduceMotion);
        QWidget window;
        window.resize(200, 80);
        auto* button =
            new SettingsActionButton(QStringLiteral("浏览…"), {Tone::secondary, Size::regular}, &window);
        button->move(20, 20);
        button->resize(button->sizeHint());
        ASSERT_TRUE(test::showActive(window));

        // Parks the pointer outside the button, which starts at (20, 20), so that the next move
        // really enters it.
        QTest::mouseMove(&window, QPoint(5, 5));
        QTest::mouseMove(button, button->rect().center());
        // Hover changes arrive through the event loop, hence the wait in place of a direct check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->isHovering(); }));
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_TRUE(button->body().pressed);
        // Pressed, the button is smaller than full size only if motion is allowed: with
        // reduceMotion false the comparison must be true, with reduceMotion true it must be false.
        EXPECT_EQ(button->body().scale() < 1.0, !reduceMotion);
        // Released before the pointer leaves, because Qt keeps the mouse with a widget while a
        // button is held on it.
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        QTest::mouseMove(&window, QPoint(5, 5));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isHovering(); }));
    }
}

// Builds five rows of six buttons for each scheme: columns 0 to 2 are enabled, 3 to 5 disabled.
TEST(SettingsActionButton, RendersEveryToneAndSize) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const test::EnvironmentScope scope(scheme);
        QWidget sheet;
        auto* grid = new QGridLayout(&sheet);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setHorizontalSpacing(14);
        grid->setVerticalSpacing(14);
        int row = 0;
        for (const Tone tone : tones) {
            int column = 0;
            for (const bool enabled : {true, false}) {
                for (const Size size : sizes) {
                    // An icon button still gets a text, though its tone is not part of it; the
                    // symbol is set separately below.
                    auto* button = new SettingsActionButton(
                        size == Size::icon ? QStringLiteral("移除")
                                           : QString::fromLatin1(toneName(tone)) + QStringLiteral(" 按钮"),
                        {tone, size}, &sheet);
                    // Columns 1 and 4, the compact buttons, satisfy column % 3 == 1 and get a plus
                    // sign beside their text. The column is advanced only when the button is added
                    // to the grid, so this test sees the button's own column.
                    if (size == Size::icon) {
                        button->setSymbol(QStringLiteral("trash"));
                    } else if (column % 3 == 1) {
                        button->setSymbol(QStringLiteral("plus"));
                    }
                    button->setEnabled(enabled);
                    grid->addWidget(button, row, column++, Qt::AlignLeft | Qt::AlignVCenter);
                }
            }
            ++row;
        }
        ASSERT_TRUE(test::showActive(sheet));
        const QImage image = test::renderOnBackground(&sheet);
        test::saveRender(image, scheme == ColorScheme::dark ? QStringLiteral("buttons-dark")
                                                            : QStringLiteral("buttons-light"));

        // A resting secondary button: a nearly opaque white plate in the light scheme, a faint one in the
        // dark.
        const auto* secondary = qobject_cast<QWidget*>(grid->itemAtPosition(1, 0)->widget());
        // Row 1, column 0 holds the enabled regular secondary button. It is a direct child of the
        // sheet, so its geometry is already in image coordinates; 5 px in from the left at half
        // height avoids the border and the text.
        const QColor plate =
            pixel(image, secondary->geometry().topLeft() + QPoint(5, secondary->height() / 2));
        const QColor expected =
            test::composited(UiEnvironment::shared().colors().windowBackground,
                             scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.055f)
                                                         : QColor::fromRgbF(1, 1, 1, 0.9f));
        EXPECT_TRUE(test::near(plate, expected))
            << plate.name().toStdString() << " " << expected.name().toStdString();
    }
}
