/*
 * Renders the same Han characters with several fonts and compares the pixels, to prove that the
 * interface font picks the Simplified forms. Two reference images come from explicitly named
 * families, and the font built by InterfaceFont has to match the Simplified one. A second test
 * checks the order of the family list.
 */
#include "Linux/FontconfigFonts.h"
#include "kit/InterfaceFont.h"
#include "kit/KitTestSupport.h"
#include "wheel/WheelRenderSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace corvelle;
using namespace corvelle::test;

namespace {

// Characters whose Simplified forms differ from the Japanese ones.
const QString han = QStringLiteral("骨直角");

// The font is a copy, so fixing its size leaves the caller's untouched. The width gives each of
// the three characters 72 pixels at a font size of 64.
QImage draw(QFont font) {
    font.setPixelSize(64);
    QImage image(3 * 72, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, han);
    return image;
}

QFont family(const QString& name) {
    QFont font;
    font.setFamilies({name});
    return font;
}

} // namespace

// Run once more by CTest under LANG=C.UTF-8, where the desktop's fallback for Han text is Japanese.
TEST(InterfaceFont, HanTextTakesItsSimplifiedFormsWhateverTheLocale) {
    const QImage simplified = draw(family(QStringLiteral("Noto Sans CJK SC")));
    const QImage japanese = draw(family(QStringLiteral("Noto Sans CJK JP")));
    // If both families fell back to the same glyphs, the comparison below would prove nothing.
    ASSERT_GT(differingPixels(simplified, japanese, 64).size(), 40) << "the two forms differ";

    const QFont font =
        InterfaceFont::make(QGuiApplication::font(), FontconfigFonts::familyFor(QStringLiteral("zh-cn")));
    const QImage drawn = draw(font);
    saveRender(drawn, QStringLiteral("interface-font-han"));
    EXPECT_TRUE(differingPixels(drawn, simplified, 64).isEmpty());
    EXPECT_EQ(font.families().front(), QStringLiteral("Noto Sans CJK SC"));
}

TEST(InterfaceFont, TheDesktopsSimplifiedChineseFontComesSecond) {
    EXPECT_EQ(InterfaceFont::make(QFont(), QStringLiteral("WenQuanYi Micro Hei")).families(),
              QStringList({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")}));
    // Without a desktop family the list has one entry, not an empty second one.
    EXPECT_EQ(InterfaceFont::make(QFont(), QString()).families(),
              QStringList({QStringLiteral("Noto Sans CJK SC")}));
    EXPECT_EQ(FontconfigFonts::familyFor(QStringLiteral("zh-cn")), QStringLiteral("Noto Sans CJK SC"))
        << "the machine has the Noto CJK fonts";
}
