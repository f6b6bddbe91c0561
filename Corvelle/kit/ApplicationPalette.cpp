/*
 * Builds a full QPalette from the interface colours of a scheme and can install it on the
 * application. It starts from sheetPalette, gives a set of roles the same value in all three
 * colour groups, and then sets the values that differ for disabled and inactive widgets. Text
 * colours that may be translucent are first flattened onto the window colour.
 */
#include "kit/ApplicationPalette.h"

#include "kit/SheetPalette.h"

#include <QApplication>

namespace corvelle {

namespace {

// `top` laid over an opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom) {
    // Blends each channel by the alpha of the upper colour; the result is opaque because fromRgbF
    // defaults to full alpha. White at alpha 0.6 over black gives 0.6 in each channel.
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

} // namespace

QPalette ApplicationPalette::forScheme(ColorScheme scheme) {
    const UiColors colors = UiColors::forScheme(scheme);
    const bool dark = scheme == ColorScheme::dark;
    QPalette palette = sheetPalette(QPalette(colors.windowBackground), colors, scheme);
    const QColor window = colors.windowBackground;
    const QColor text = over(colors.primaryText, window);
    const QColor button = dark ? QColor::fromRgbF(0.16f, 0.17f, 0.19f) : QColor::fromRgbF(0.99f, 0.99f, 1);
    const QColor disabledText = over(colors.secondaryText, window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::AlternateBase,
                         dark ? QColor::fromRgbF(0.10f, 0.11f, 0.13f)
                              : QColor::fromRgbF(0.93f, 0.94f, 0.95f));
        palette.setColor(group, QPalette::ToolTipBase, dark ? button : QColor::fromRgbF(1, 1, 0.94f));
        palette.setColor(group, QPalette::ToolTipText, text);
        // The bevel shades derive from the button colour in the dark scheme and mostly from the
        // window colour in the light one. The factors are percentages: lighter(150) raises the
        // brightness by half, darker(160) divides it by 1.6.
        palette.setColor(group, QPalette::Light, dark ? button.lighter(150) : QColor(Qt::white));
        palette.setColor(group, QPalette::Midlight, dark ? button.lighter(125) : window.lighter(104));
        palette.setColor(group, QPalette::Mid, dark ? button.darker(130) : window.darker(130));
        palette.setColor(group, QPalette::Dark, dark ? button.darker(160) : window.darker(160));
        palette.setColor(group, QPalette::Shadow, QColor::fromRgbF(0, 0, 0, dark ? 0.6f : 0.3f));
        palette.setColor(group, QPalette::BrightText, colors.red);
        palette.setColor(group, QPalette::Link, colors.accent);
        palette.setColor(group, QPalette::LinkVisited, colors.accent);
    }
    // A later setColor for the same group and role replaces the earlier one, so these exceptions
    // must follow sheetPalette and the loop.
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    // Copied from the active group, so that a field keeps its background when its window loses
    // focus.
    palette.setColor(QPalette::Inactive, QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, colors.secondaryText);
    return palette;
}

void ApplicationPalette::apply(ColorScheme scheme) {
    QApplication::setPalette(forScheme(scheme));
}

} // namespace corvelle
