/*
 * Checks the geometry and the drawing of the control that shows a recorded shortcut as keycaps.
 * The layout tests call keycapGroupLayout() and singleKeyWidth() with plain numbers and labels and
 * need no widget. The rendering test then draws real buttons in the light and the dark scheme,
 * compares a few pixels with the accent colour and saves the images. It uses the same layout
 * function to find out where the keycaps were drawn.
 */
#include "Linux/XkbKeyboardLayout.h"
#include "QtPrinters.h"
#include "keys/HyperKeyRecorder.h"
#include "keys/KeyCode.h"
#include "keys/ShortcutRecorder.h"
#include "kit/KitTestSupport.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace corvelle;

namespace {

const QStringList fourModifiersAndSpace = {QStringLiteral("Ctrl"), QStringLiteral("Alt"),
                                           QStringLiteral("Shift"), QStringLiteral("Super"),
                                           QStringLiteral("Space")};

// Straight-line distance between two colours, each channel from 0 to 1 and alpha left out: 0 for
// equal colours, about 1.73 from black to white. It serves only to tell which of two colours is
// nearer to a third.
double distance(const QColor& a, const QColor& b) {
    return std::hypot(a.redF() - b.redF(), a.greenF() - b.greenF(), a.blueF() - b.blueF());
}

// Every render of one scheme, also gathered on one sheet at three times the size for people to look at.
class Sheet {
public:
    explicit Sheet(QString name) : name_(std::move(name)) {}
    // Assembles the sheet when the scope ends, since its size is known only after the last render.
    // The first loop measures and the second paints. Two images of 220 by 32 need 220 by 80 with
    // the gap of 8 under each, and the saved sheet is 660 by 240.
    ~Sheet() {
        int width = 0;
        int height = 0;
        for (const QImage& image : images_) {
            width = std::max(width, image.width());
            height += image.height() + 8;
        }
        QImage sheet(width * 3, height * 3, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        painter.scale(3, 3);
        int y = 0;
        for (const QImage& image : images_) {
            painter.drawImage(0, y, image);
            y += image.height() + 8;
        }
        // The painter outlives the next line, so painting is ended by hand before the image is
        // passed on.
        painter.end();
        test::saveRender(sheet, name_);
    }

    QImage render(QWidget& widget, const QString& name) {
        const QImage image = test::renderOnBackground(&widget);
        test::saveRender(image, name);
        images_.append(image);
        return image;
    }

private:
    QString name_;
    QList<QImage> images_;
};

void hover(QWidget& widget, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &leave);
    }
}

} // namespace

TEST(ShortcutRecorderControl, SingleKeyWidthGrowsWithTheLabelInsideItsClamp) {
    const double pageDown = ShortcutRecorderControl::singleKeyWidth(QStringLiteral("Page Down"));
    EXPECT_GT(pageDown, 120);
    EXPECT_LT(pageDown, 220);
    EXPECT_GT(ShortcutRecorderControl::singleKeyWidth(QStringLiteral("Page Down Page")), pageDown);
    // The shortest label hits the lower limit of 120 and the long one the upper limit of 220; Page
    // Down lies between them, so its width follows the text.
    EXPECT_EQ(ShortcutRecorderControl::singleKeyWidth(QStringLiteral(".")), 120);
    EXPECT_EQ(ShortcutRecorderControl::singleKeyWidth(QStringLiteral("键 123 键 123 键 123 键 123")), 220);
}

TEST(ShortcutRecorderControl, KeycapsFillTheFrameAtTheirOwnWidthWhenThereIsRoom) {
    const QRectF bounds(0, 0, 400, 32);
    const auto layout = ShortcutRecorderControl::keycapGroupLayout(fourModifiersAndSpace, bounds, false);
    EXPECT_EQ(layout.frame, bounds.adjusted(1, 1, -1, -1));
    EXPECT_EQ(layout.scale, 1);
    ASSERT_EQ(layout.keycaps.size(), 5);
    ASSERT_TRUE(layout.editIcon);
    for (qsizetype i = 1; i < layout.keycaps.size(); ++i) {
        // For a QRectF right() is left plus width, so the difference is the true gap; with the
        // integer QRect it would be one off.
        EXPECT_DOUBLE_EQ(layout.keycaps[i].left() - layout.keycaps[i - 1].right(), 4);
    }
    EXPECT_GT(layout.keycaps.last().width(), layout.keycaps.first().width());
    // The icon starts 8 after the last keycap and is 12 wide, so it ends 20 after it; the centring
    // check below counts 22 for it.
    EXPECT_DOUBLE_EQ(layout.editIcon->left(), layout.keycaps.last().right() + 4 + 4);
    EXPECT_EQ(layout.editIcon->size(), QSizeF(12, 12));
    // The keycaps and the icon's room are centred together.
    EXPECT_DOUBLE_EQ(layout.keycaps.first().left() - layout.frame.left(),
                     layout.frame.right() - (layout.keycaps.last().right() + 22));
    EXPECT_DOUBLE_EQ(layout.keycaps.first().height(), 23);
    EXPECT_DOUBLE_EQ(layout.keycaps.first().center().y(), layout.frame.center().y());
}

TEST(ShortcutRecorderControl, KeycapsShrinkTogetherAndLoseTheEditIconWhenSpaceIsShort) {
    const auto wide =
        ShortcutRecorderControl::keycapGroupLayout(fourModifiersAndSpace, QRectF(0, 0, 400, 32), false);
    const double total = wide.keycaps.last().right() - wide.keycaps.first().left();
    struct Case {
        const char* name;
        double width;
        bool editIcon;
        double scale;
    };
    // The added 2 is the frame's inset. The keycaps may use the frame's width less 16: a frame of
    // total / 2 + 16 leaves half the total, so the scale is 0.5. A frame of 15 leaves less than
    // nothing, and the scale stops at 0 instead of turning negative. The icon needs 40 beyond the
    // keycaps; at 39 it goes first, before anything shrinks.
    const Case cases[] = {
        {"just room for the icon", total + 40 + 2, true, 1},
        {"no room for the icon", total + 39 + 2, false, 1},
        {"narrower than the keycaps", total / 2 + 16 + 2, false, 0.5},
        {"narrower than the margins", 15 + 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = ShortcutRecorderControl::keycapGroupLayout(fourModifiersAndSpace,
                                                                       QRectF(0, 0, c.width, 32), false);
        EXPECT_EQ(layout.editIcon.has_value(), c.editIcon);
        EXPECT_NEAR(layout.scale, c.scale, 1e-9);
        for (qsizetype i = 0; i < layout.keycaps.size(); ++i) {
            EXPECT_NEAR(layout.keycaps[i].width(), wide.keycaps[i].width() * c.scale, 1e-9);
        }
        EXPECT_NEAR(layout.keycaps[1].left() - layout.keycaps[0].right(), 4 * c.scale, 1e-9);
    }
}

TEST(ShortcutRecorderControl, CompactKeycapsSitAtTheRightEdge) {
    struct Case {
        const char* name;
        double width;
        double frameWidth;
    };
    const Case cases[] = {
        {"one short keycap in a wide control", 300, 136},
        {"one short keycap in a narrow control", 100, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bounds that do not start at 0 show that the right edge is taken from them and not from
        // the width: 10 + 300 - 1 = 309, with the frame starting at 173.
        const QRectF bounds(10, 0, c.width, 32);
        const auto layout = ShortcutRecorderControl::keycapGroupLayout({QStringLiteral("K")}, bounds, true);
        EXPECT_DOUBLE_EQ(layout.frame.width(), c.frameWidth);
        EXPECT_DOUBLE_EQ(layout.frame.right(), bounds.right() - 1);
    }
}

TEST(ShortcutRecorderControl, KeycapsKeepClearOfTheFrameEdgesInALowControl) {
    const auto layout =
        ShortcutRecorderControl::keycapGroupLayout({QStringLiteral("K")}, QRectF(0, 0, 200, 20), false);
    // A height of 20 leaves a frame of 18, and the keycap keeps 6 of that free, which gives 12
    // instead of the 23 it has in a control 32 high.
    EXPECT_DOUBLE_EQ(layout.keycaps.first().height(), 18 - 6);
}

TEST(ShortcutRecorderControl, HoverFollowsThePointer) {
    ShortcutRecorder::RecorderButton button{&XkbKeyboardLayout::current};
    hover(button, true);
    EXPECT_TRUE(button.hovering());
    hover(button, false);
    EXPECT_FALSE(button.hovering());
}

TEST(ShortcutRecorderControl, RendersThePromptTheKeycapsAndTheSingleKeyInBothSchemes) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        SCOPED_TRACE(suffix.toStdString());
        test::EnvironmentScope environment(scheme);
        const UiColors colors = environment.environment().colors();
        // Declared inside the loop, so the sheet of one scheme is saved at the end of its pass,
        // while the environment of that scheme is still in place.
        Sheet sheet(QStringLiteral("recorder-sheet") + suffix);
        const auto render = [&sheet](QWidget& widget, const QString& name) {
            return sheet.render(widget, name);
        };

        ShortcutRecorder::RecorderButton prompt{&XkbKeyboardLayout::current};
        prompt.resize(220, 32);
        const QImage idle = render(prompt, QStringLiteral("recorder-prompt") + suffix);
        prompt.beginRecording();
        const QImage recording = render(prompt, QStringLiteral("recorder-prompt-recording") + suffix);
        prompt.finish();
        // Recording frames the prompt in the accent colour.
        const QPoint edge(110, 1);
        // The point lies halfway along the top edge of the 220 wide button. Comparing two
        // distances instead of expecting an exact colour lets a blended border pass as well.
        EXPECT_LT(distance(recording.pixelColor(edge), colors.accent),
                  distance(idle.pixelColor(edge), colors.accent));

        ShortcutRecorder::RecorderButton keycaps{&XkbKeyboardLayout::current};
        ShortcutRecorder chord;
        chord.title = QStringLiteral("呼出");
        chord.chord = KeyChord{ShortcutModifiers::all(), KeyInput{KeyCode::space, QStringLiteral("Space")}};
        chord.update(keycaps, KeyLabels::currentLayoutLabel);
        keycaps.resize(260, 32);
        const QImage group = render(keycaps, QStringLiteral("recorder-keycaps") + suffix);
        // Repeats the layout the button drew with, from its labels and its size; the last argument
        // must match the button's own form, or the sample points would miss the keycaps.
        const auto layout =
            ShortcutRecorderControl::keycapGroupLayout(keycaps.keycapLabels(), keycaps.rect(), false);
        // The main key is tinted with the accent; a modifier keycap is not.
        const QPoint mainKey = layout.keycaps.last().topLeft().toPoint() + QPoint(3, 3);
        const QPoint modifier = layout.keycaps.first().topLeft().toPoint() + QPoint(3, 3);
        EXPECT_LT(distance(group.pixelColor(mainKey), colors.accent),
                  distance(group.pixelColor(modifier), colors.accent));
        // The renders from here on are saved for people to look at; no pixel of them is checked.
        hover(keycaps, true);
        render(keycaps, QStringLiteral("recorder-keycaps-hovered") + suffix);
        hover(keycaps, false);
        keycaps.resize(110, 32);
        render(keycaps, QStringLiteral("recorder-keycaps-narrow") + suffix);

        ShortcutRecorder::RecorderButton compact{&XkbKeyboardLayout::current};
        ShortcutRecorder ordinary;
        ordinary.title = QStringLiteral("呼出");
        ordinary.chord = KeyChord{ShortcutModifiers::command(), KeyInput{KeyCode::k, QStringLiteral("K")}};
        ordinary.requiresOrdinaryKey = true;
        ordinary.update(compact, KeyLabels::currentLayoutLabel);
        compact.resize(260, 32);
        render(compact, QStringLiteral("recorder-keycaps-compact") + suffix);

        ShortcutRecorder::RecorderButton single{&XkbKeyboardLayout::current};
        ShortcutRecorder cancelKey;
        cancelKey.title = QStringLiteral(".");
        cancelKey.isCancelKey = true;
        cancelKey.update(single, KeyLabels::currentLayoutLabel);
        single.resize(static_cast<int>(ShortcutRecorderControl::singleKeyWidth(QStringLiteral("."))), 32);
        render(single, QStringLiteral("recorder-single-key") + suffix);
        single.setEnabled(false);
        render(single, QStringLiteral("recorder-single-key-disabled") + suffix);

        HyperKeyRecorder::Button hyper{&XkbKeyboardLayout::current};
        HyperKeyRecorder source;
        source.title = QStringLiteral("Caps Lock");
        source.update(hyper);
        hyper.resize(200, 32);
        render(hyper, QStringLiteral("recorder-hyper-key") + suffix);
    }
}
