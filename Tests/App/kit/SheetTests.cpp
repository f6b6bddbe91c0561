/*
 * Checks the life of a Sheet from first showing to closing, through a subclass that counts each
 * hook the base class calls. Showing starts the work once, Return and Enter confirm, and Escape or
 * finish() stops the work and closes the sheet. The last test swaps the shared UiEnvironment to
 * watch colours arrive while a sheet exists.
 */
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/Sheet.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace corvelle;

namespace {

class CountingSheet : public Sheet {
public:
    // followColorScheme() applies the colours at once, so it is called here, where the virtual
    // call reaches this class's applyColors() and backgrounds is already constructed. From the
    // base constructor it would do neither.
    CountingSheet() : Sheet(QStringLiteral("测试 <b>页</b>"), QSize(320, 200)) { followColorScheme(); }

    void report() {
        // The callback runs before the outcome can be counted, so outcomes shows whether finish()
        // accepted the report or dropped it.
        finish([this] { ++outcomes; });
    }

    int starts = 0;
    int stops = 0;
    int confirms = 0;
    int outcomes = 0;
    std::vector<QColor> backgrounds;

private:
    void applyColors(const UiColors& colors) override {
        EXPECT_EQ(palette().color(QPalette::Window), colors.windowBackground) << "the palette comes first";
        backgrounds.push_back(colors.windowBackground);
    }
    void confirm() override { ++confirms; }
    void start() override { ++starts; }
    void stop() override {
        EXPECT_TRUE(isVisible()) << "work stops before the sheet hides";
        ++stops;
    }
};

} // namespace

TEST(Sheet, StartsOnceConfirmsOnReturnAndCancelsOnEscape) {
    test::EnvironmentScope scope{ColorScheme::light};
    CountingSheet sheet;
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("测试 <b>页</b>"));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.minimumSize(), QSize(320, 200));
    EXPECT_EQ(sheet.maximumSize(), QSize(320, 200));
    EXPECT_EQ(sheet.starts, 0) << "nothing starts before the sheet is shown";

    ASSERT_TRUE(test::showActive(sheet));
    EXPECT_EQ(sheet.starts, 1);
    QTest::keyClick(&sheet, Qt::Key_Return);
    QTest::keyClick(&sheet, Qt::Key_Enter);
    EXPECT_EQ(sheet.confirms, 2);
    EXPECT_TRUE(sheet.isVisible()) << "confirming is the sheet's own business";

    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    ASSERT_TRUE(test::showActive(sheet));
    EXPECT_EQ(sheet.starts, 1) << "a second showing starts nothing";
    EXPECT_EQ(sheet.confirms, 2);
    // Still one after the second showing: the stop belongs to the Escape above.
    EXPECT_EQ(sheet.stops, 1);
}

TEST(Sheet, ReportsOneOutcomeAndNoneOnceClosed) {
    test::EnvironmentScope scope{ColorScheme::light};
    CountingSheet reported;
    ASSERT_TRUE(test::showActive(reported));
    reported.report();
    EXPECT_EQ(reported.outcomes, 1);
    EXPECT_FALSE(reported.isVisible());
    EXPECT_EQ(reported.result(), QDialog::Accepted);
    EXPECT_EQ(reported.stops, 1);
    ASSERT_TRUE(test::showActive(reported));
    reported.report();
    EXPECT_EQ(reported.outcomes, 1) << "a sheet reports once";

    CountingSheet cancelled;
    ASSERT_TRUE(test::showActive(cancelled));
    cancelled.reject();
    // reject() has already closed the sheet, so this late report must be dropped and must not stop
    // the work again.
    cancelled.report();
    EXPECT_EQ(cancelled.outcomes, 0) << "a closed sheet reports nothing";
    EXPECT_EQ(cancelled.stops, 1);
}

TEST(Sheet, PaintsItsBackgroundInTheSchemeInForce) {
    UiEnvironment environment{QProcessEnvironment()};
    environment.setDesktop({ColorScheme::light, std::nullopt});
    UiEnvironment::setShared(&environment);
    {
        // The inner block destroys the sheet before the shared environment is reset and the local
        // one goes away.
        CountingSheet sheet;
        environment.setAppearance(AppearanceMode::dark);
        const UiColors light = UiColors::forScheme(ColorScheme::light);
        const UiColors dark = UiColors::forScheme(ColorScheme::dark);
        // Two entries: light from the constructor, dark from the appearance change.
        EXPECT_EQ(sheet.backgrounds, (std::vector<QColor>{light.windowBackground, dark.windowBackground}));
        QImage image(sheet.size(), QImage::Format_ARGB32_Premultiplied);
        // A loud fill makes any pixel the sheet fails to paint stand out.
        image.fill(Qt::magenta);
        sheet.render(&image);
        EXPECT_TRUE(test::near(image.pixelColor(5, 5), dark.windowBackground, 1));
        test::saveRender(image, QStringLiteral("sheet-dark"));
    }
    UiEnvironment::setShared(nullptr);
}
