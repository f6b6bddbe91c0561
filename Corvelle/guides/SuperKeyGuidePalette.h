#pragma once

#include <QColor>

#include <cstdint>

namespace corvelle {

// The hyper-key guide's own two-tone colours: each entry has a light and a dark form.
struct SuperKeyGuidePalette {
    bool isDark = false;

    // `light` and `dark` are 0xRRGGBB; the result is opaque sRGB.
    QColor color(std::uint32_t light, std::uint32_t dark) const {
        const std::uint32_t rgb = isDark ? dark : light;
        return QColor::fromRgbF(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                                (rgb & 0xFF) / 255.0f);
    }

    // The sheet's foreground and the secondary buttons' label.
    QColor text() const { return color(0x292C2E, 0xF1F2EF); }
    // The sheet's background.
    QColor background() const { return color(0xFCFCFC, 0x282A2C); }
    // The sheet's border, the column divider, the lines between help topics and the secondary buttons'
    // border.
    QColor line() const { return color(0xE3E4E0, 0x414440); }
    // The introduction's name and body, the privacy note, the help subtitle and the topics' bodies.
    QColor secondaryText() const { return color(0x686B6B, 0xB7BBB7); }
    // The help link, the waiting line, the recheck result and the buttons inside help topics.
    QColor link() const { return color(0x526D7B, 0xB5CBD4); }
    QColor introductionBackground() const { return color(0xF1EFE9, 0x30312E); }
    // The keycap's symbol and name.
    QColor keycapSymbol() const { return color(0x6B695E, 0xE5E5D8); }
    // The keycap face's gradient.
    QColor keycapFaceTop() const { return color(0xF9F7F1, 0x54564E); }
    QColor keycapFaceBottom() const { return color(0xEEEBE3, 0x45473F); }
    // The keycap's border and its base.
    QColor keycapBorder() const { return color(0xD6D2C8, 0x2C3028); }
    // The settings-list miniature: its header line, its program row and the switch track without the
    // permission.
    QColor miniatureHeader() const { return color(0x7A7E7E, 0xA2A8A4); }
    QColor rowFill() const { return color(0xF0F2F3, 0x34383A); }
    QColor rowBorder() const { return color(0xE3E6E8, 0x454A4D); }
    QColor switchTrack() const { return color(0xC6CBD0, 0x656D71); }
    // The primary button: its label, its gradient, and its border (the bottom stop).
    QColor primaryLabel() const { return color(0xFFFFFF, 0x262C2F); }
    QColor primaryTop() const { return color(0x3C4346, 0xF0F2F2); }
    QColor primaryBottom() const { return color(0x303639, 0xE8EBEB); }
    // The secondary button's plate.
    QColor secondaryFill() const { return color(0xFFFFFF, 0x353A3C); }
};

} // namespace corvelle
