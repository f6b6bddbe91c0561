/*
 * Checks that symbols exist, draw a sensible amount in the requested tint, and keep their cut-outs
 * transparent. Drawings are judged by counting pixels in an image, with coverage() doing the
 * measuring for both the static image() call and the widget. The last test also saves a contact
 * sheet of the listed names for viewing.
 */
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/SymbolIcon.h"
#include "settings/PreferencesSection.h"
#include "settings/SettingsSection.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Every symbol the windows, menus and views ask for by name.
const char* const referencedSymbols[] = {
    "arrow.counterclockwise",
    "arrow.down.circle",
    "arrow.right",
    "bubble.left",
    "bubble.left.and.text.bubble.right",
    "capslock",
    "checkmark",
    "checkmark.circle",
    "checkmark.circle.fill",
    "checkmark.shield",
    "chevron.down",
    "chevron.right",
    "chevron.up",
    "circle",
    "circle.grid.3x3",
    "clock",
    "command",
    "control",
    "cursorarrow.motionlines",
    "escape",
    "exclamationmark.circle",
    "exclamationmark.triangle",
    "folder",
    "gearshape",
    "globe",
    "heart",
    "heart.fill",
    "heart.text.clipboard",
    "hexagon.fill",
    "info.circle",
    "keyboard",
    "largecircle.fill.circle",
    "line.3.horizontal",
    "lock.fill",
    "macwindow.on.rectangle",
    "option",
    "paintpalette",
    "pause.circle",
    "pencil",
    "photo.badge.plus",
    "play",
    "plus",
    "questionmark.circle",
    "trash",
    "tray",
    "wifi.exclamationmark",
    "xmark",
    "xmark.circle",
    "xmark.circle.fill",
};

// Pixels with any coverage, and whether all of them carry the tint's colour.
struct Coverage {
    int covered = 0;
    bool onlyTint = true;
};

// Skips fully transparent pixels and counts the rest. Colour is judged above alpha 64, since
// fainter pixels lose too much precision when premultiplication is undone; they still count as
// covered.
Coverage coverage(const QImage& image, const QColor& tint) {
    Coverage result;
    // The format without premultiplied alpha lets a half-transparent edge pixel be compared
    // directly with the tint.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor pixel = plain.pixelColor(x, y);
            if (pixel.alpha() == 0) {
                continue;
            }
            ++result.covered;
            // Antialiased edges un-premultiply with rounding; a few units of slack are enough.
            if (pixel.alpha() > 64 &&
                (std::abs(pixel.red() - tint.red()) > 6 || std::abs(pixel.green() - tint.green()) > 6 ||
                 std::abs(pixel.blue() - tint.blue()) > 6)) {
                result.onlyTint = false;
            }
        }
    }
    return result;
}

} // namespace

TEST(SymbolIcon, EveryReferencedSymbolHasADrawingTintedLikeText) {
    // Three different channel values, so black, grey or swapped channels would show up as a wrong
    // colour.
    const QColor tint(30, 110, 90);
    for (const char* name : referencedSymbols) {
        const QString symbol = QString::fromLatin1(name);
        ASSERT_TRUE(SymbolIcon::exists(symbol)) << name;
        const Coverage drawn = coverage(SymbolIcon::image(symbol, QSize(48, 48), tint), tint);
        // The image has 48 * 48 = 2304 pixels. More than 48 must be covered to rule out an empty
        // drawing, and fewer than 1728, three quarters, to rule out a filled box.
        EXPECT_GT(drawn.covered, 48) << name << " draws almost nothing";
        EXPECT_LT(drawn.covered, 48 * 48 * 3 / 4) << name << " fills its whole square";
        EXPECT_TRUE(drawn.onlyTint) << name << " shows a colour other than its tint";
    }
    // Sections name their symbols themselves, so they are asked directly; a new section is then
    // covered without touching the list above.
    for (const SettingsSection section : SettingsSection::allCases()) {
        EXPECT_TRUE(SymbolIcon::exists(section.systemImage())) << section.systemImage().toStdString();
    }
    for (const PreferencesSection section : PreferencesSection::allCases()) {
        EXPECT_TRUE(SymbolIcon::exists(section.systemImage())) << section.systemImage().toStdString();
    }
    EXPECT_FALSE(SymbolIcon::exists(u"no.such.symbol"));
    EXPECT_FALSE(SymbolIcon::exists(u""));
}

TEST(SymbolIcon, FilledSymbolsKeepTheirMarkClear) {
    // The check and the cross of the filled circles are holes, so they show what lies below.
    for (const char* name : {"checkmark.circle.fill", "xmark.circle.fill"}) {
        const QImage image = SymbolIcon::image(QString::fromLatin1(name), QSize(48, 48), Qt::black);
        // This point lies near the left rim at half height, inside the disc but clear of the mark,
        // so it must be nearly opaque.
        EXPECT_GT(qAlpha(image.pixel(6, 24)), 200) << name;
        // The cross passes through the centre at (24, 24). The check's stroke doesn't, so it is
        // probed lower and to the left, at (21, 30).
        const QPoint mark = QString::fromLatin1(name).startsWith(u'x') ? QPoint(24, 24) : QPoint(21, 30);
        EXPECT_LT(qAlpha(image.pixel(mark)), 40) << name;
    }
}

TEST(SymbolIcon, WidgetKeepsItsNameAndDrawsInItsColour) {
    SymbolIcon icon(QStringLiteral("globe"), 20);
    icon.setColor(QColor(200, 30, 40));
    EXPECT_EQ(icon.property("symbolName").toString(), QStringLiteral("globe"));
    // The widget asks for more room than the size it was given: 20 becomes a square of 25.
    EXPECT_EQ(icon.sizeHint(), QSize(25, 25));
    icon.resize(icon.sizeHint());
    QImage image(icon.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background out of the image;
    // otherwise coverage() would count it as part of the symbol.
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_TRUE(coverage(image, QColor(200, 30, 40)).onlyTint);
    EXPECT_GT(coverage(image, QColor(200, 30, 40)).covered, 40);

    // A sheet of every symbol, for people to look at.
    const int cell = 64;
    const int columns = 10;
    const int count = static_cast<int>(std::size(referencedSymbols));
    // Rounds the row count up so that a partly filled last row still fits: 41 symbols give (41 +
    // 9) / 10 = 5 rows.
    QImage sheet(columns * cell, ((count + columns - 1) / columns) * cell,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int index = 0; index < count; ++index) {
        // Leaves a margin of 8 pixels around each symbol. Index 12 falls in column 2, row 1, so
        // its box starts at (136, 72) and is 48 pixels square.
        const QRectF box((index % columns) * cell + 8, (index / columns) * cell + 8, cell - 16, cell - 16);
        SymbolIcon::paint(painter, box, QString::fromLatin1(referencedSymbols[index]), QColor(31, 110, 89));
    }
    // Painting has to end before the image is handed on, as the painter is still active on it
    // until then.
    painter.end();
    test::saveRender(sheet, QStringLiteral("symbols"));
}
