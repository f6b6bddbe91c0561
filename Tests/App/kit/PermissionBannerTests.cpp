/*
 * Keeps one banner and one badge alive while the appearance goes from light to dark, and after
 * each switch compares their text colours and the banner's painted tint with the colours of that
 * scheme. The environment is a local object shared by pointer, so the widgets sit in an inner
 * block and are gone before the pointer is cleared.
 */
#include "QtPrinters.h"
#include "kit/KitTestSupport.h"
#include "kit/PermissionBadge.h"
#include "kit/PermissionBanner.h"
#include "kit/SettingsKit.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// WindowText is the palette role a QLabel draws its text with.
QColor textColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// The banner and the badge colour themselves, and again when the scheme changes under them.
TEST(PermissionBanner, TakesTheWarningColoursOfTheSchemeInForce) {
    UiEnvironment environment{QProcessEnvironment()};
    // The desktop's scheme stays light throughout, so the dark pass rests on the appearance mode
    // alone.
    environment.setDesktop({ColorScheme::light, std::nullopt});
    UiEnvironment::setShared(&environment);
    {
        PermissionBanner banner(QStringLiteral("超级键尚未授权"), QStringLiteral("<b>可先设置</b>"));
        PermissionBadge badge(QStringLiteral("未授权"));
        banner.resize(420, 64);
        badge.adjustSize();
        EXPECT_EQ(banner.accessibleName(), QStringLiteral("超级键尚未授权"));
        EXPECT_EQ(banner.accessibleDescription(), QStringLiteral("<b>可先设置</b>"));
        const QList<QLabel*> labels = banner.findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        for (const QLabel* label : labels) {
            // Plain text keeps the tags in the message visible as typed; automatic detection would
            // turn them into bold.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        // The widgets are not rebuilt between passes, so the second pass shows that they react to
        // the change.
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const bool dark = scheme == ColorScheme::dark;
            environment.setAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
            const UiColors colors = UiColors::forScheme(scheme);
            const char* name = dark ? "dark" : "light";
            EXPECT_EQ(textColor(labels[0]), colors.warningText) << name;
            EXPECT_EQ(textColor(labels[1]), colors.primaryText) << name;
            EXPECT_EQ(textColor(&badge), colors.warningText) << name;

            const QImage image = test::renderOnBackground(&banner);
            const QColor tint = test::composited(colors.windowBackground,
                                                 kit::withOpacity(colors.warning, dark ? 0.10 : 0.08));
            // The sample lies at x = 420 - 6 = 414 and half height, near the trailing edge, where
            // only the tint over the window background is expected.
            EXPECT_TRUE(test::near(image.pixelColor(banner.width() - 6, banner.height() / 2), tint))
                << name << " "
                << image.pixelColor(banner.width() - 6, banner.height() / 2).name().toStdString();
            test::saveRender(image, QStringLiteral("permission-banner-") + QLatin1String(name));
            test::saveRender(test::renderOnBackground(&badge),
                             QStringLiteral("permission-badge-") + QLatin1String(name));
        }
    }
    // Has to come before the local environment goes out of scope, or the shared pointer would
    // dangle.
    UiEnvironment::setShared(nullptr);
}
