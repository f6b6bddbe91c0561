#include "keys/ShortcutRecorderControl.h"

#include "kit/SettingsKit.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace corvelle {

namespace {

const QString& changeWord() {
    static const QString word = QStringLiteral("更改");
    return word;
}

QFont monospacedFont(qreal points, QFont::Weight weight) {
    QFont font = kit::systemFont(points, weight);
    font.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    font.setStyleHint(QFont::Monospace);
    return font;
}

qreal textWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

qreal keycapWidth(const QString& label) {
    return std::max(std::ceil(textWidth(kit::systemFont(13, QFont::Medium), label)) + 12, 23.0);
}

// The keycaps side by side with their gaps, unscaled.
qreal keycapsWidth(const QList<qreal>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0) +
           4.0 * std::max<qsizetype>(widths.size() - 1, 0);
}

QList<qreal> keycapWidths(const QStringList& labels) {
    QList<qreal> widths;
    for (const QString& label : labels) {
        widths.append(keycapWidth(label));
    }
    return widths;
}

// The colour at an opacity of its own, whatever its alpha was.
QColor at(QColor color, qreal opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// The text vertically centred on `centreY` at its ceiled height, starting at `left`, cut to `width`.
void drawText(QPainter& painter, const QFont& font, const QColor& color, const QString& text, qreal left,
              qreal centreY, qreal width, Qt::Alignment alignment = Qt::AlignLeft) {
    if (width <= 0) {
        return;
    }
    const QFontMetricsF metrics(font);
    const qreal height = std::ceil(metrics.height());
    // A little slack, so a text exactly as wide as the room is not cut by rounding.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width + 0.5);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(left, centreY - height / 2, width, height),
                     alignment | Qt::AlignVCenter | Qt::TextDontClip, shown);
}

} // namespace

// The roles the control draws with, for the colour scheme in effect.
struct ShortcutRecorderControl::Colors {
    QColor accent;
    QColor label;
    QColor secondaryLabel;
    QColor tertiaryLabel;
    QColor separator;
    QColor controlBackground;
    QColor disabledText;

    static Colors current() {
        const UiEnvironment& environment = UiEnvironment::shared();
        const UiColors colors = environment.colors();
        const bool dark = environment.colorScheme() == ColorScheme::dark;
        return {
            .accent = colors.accent,
            .label = colors.primaryText,
            .secondaryLabel = colors.secondaryText,
            .tertiaryLabel = at(colors.primaryText, 0.26),
            .separator = at(colors.primaryText, 1),
            .controlBackground = dark ? QColor::fromRgbF(0.13f, 0.145f, 0.16f) : QColor(Qt::white),
            .disabledText = at(colors.primaryText, 0.25),
        };
    }
};

ShortcutRecorderControl::ShortcutRecorderControl(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(monospacedFont(13, QFont::Medium));
    // The accent colour follows the colour scheme.
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void ShortcutRecorderControl::setRecordingShortcut(bool recording) {
    isRecordingShortcut_ = recording;
    updateGeometry();
    update();
}

void ShortcutRecorderControl::setKeycapLabels(const QStringList& labels) {
    keycapLabels_ = labels;
    updateGeometry();
    update();
}

void ShortcutRecorderControl::setEmphasizesLastKey(bool emphasizes) {
    emphasizesLastKey_ = emphasizes;
    update();
}

void ShortcutRecorderControl::setCompactKeycaps(bool compact) {
    compactKeycaps_ = compact;
    update();
}

void ShortcutRecorderControl::setSingleKeyAppearance(bool single) {
    singleKeyAppearance_ = single;
    updateGeometry();
    update();
}

double ShortcutRecorderControl::singleKeyWidth(const QString& label) {
    const qreal width = std::ceil(textWidth(monospacedFont(15, QFont::DemiBold), label)) +
                        std::ceil(textWidth(kit::systemFont(12, QFont::Medium), changeWord())) + 46;
    return std::clamp(width, 120.0, 220.0);
}

ShortcutRecorderControl::KeycapGroupLayout
ShortcutRecorderControl::keycapGroupLayout(const QStringList& labels, const QRectF& bounds, bool compact) {
    const QList<qreal> widths = keycapWidths(labels);
    const qreal total = keycapsWidth(widths);

    KeycapGroupLayout layout;
    layout.frame = bounds.adjusted(1, 1, -1, -1);
    if (compact) {
        const qreal width = std::min(std::max(total + 40, 136.0), layout.frame.width());
        layout.frame.setLeft(layout.frame.right() - width);
    }
    const QRectF& frame = layout.frame;
    const qreal iconRoom = frame.width() >= total + 40 ? 22 : 0;
    const qreal available = frame.width() - 16 - iconRoom;
    if (available < 0) {
        layout.scale = 0;
    } else {
        layout.scale = total < 1 ? std::min(available, 1.0) : std::min(available / total, 1.0);
    }
    const qreal scale = layout.scale;
    const qreal height = std::min(frame.height() - 6, 23.0);
    const qreal top = frame.center().y() - height / 2;
    qreal x = frame.center().x() - (total * scale + iconRoom) / 2;
    for (const qreal width : widths) {
        layout.keycaps.append(QRectF(x, top, width * scale, height));
        x += width * scale + 4 * scale;
    }
    if (iconRoom > 0) {
        layout.editIcon = QRectF(x + 4, frame.center().y() - 6, 12, 12);
    }
    return layout;
}

QSize ShortcutRecorderControl::sizeHint() const {
    // Room for what is drawn now, the edit icon and the frame included.
    qreal width = 0;
    if (singleKeyAppearance_) {
        width = singleKeyWidth(keycapLabels_.value(0));
    } else if (!isRecordingShortcut_ && !keycapLabels_.isEmpty()) {
        width = keycapsWidth(keycapWidths(keycapLabels_)) + 40 + 2;
    } else {
        width = std::ceil(textWidth(font(), text())) + 46 + 2;
    }
    return QSize(static_cast<int>(std::ceil(width)), 32);
}

void ShortcutRecorderControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (singleKeyAppearance_) {
        drawSingleKey(painter);
    } else if (!isRecordingShortcut_ && !keycapLabels_.isEmpty()) {
        drawKeycapGroup(painter);
    } else {
        drawPrompt(painter);
    }
}

void ShortcutRecorderControl::drawPrompt(QPainter& painter) const {
    const Colors colors = Colors::current();
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool enabled = isEnabled();
    const qreal f = enabled ? 1 : 0.45;
    const bool active = enabled && (isRecordingShortcut_ || hovering_ || isDown());
    const QColor fill =
        active ? at(colors.accent, isDown() ? 0.1 : 0.055) : at(colors.controlBackground, 0.6 * f);
    const QColor stroke =
        active ? at(colors.accent, isRecordingShortcut_ ? 0.65 : 0.32) : at(colors.separator, 0.6 * f);
    painter.setPen(QPen(stroke, isRecordingShortcut_ ? 1.25 : 0.75));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 8, 8);
    drawKeyLabel(painter, colors);
}

void ShortcutRecorderControl::drawKeyLabel(QPainter& painter, const Colors& colors) const {
    const QRectF bounds = rect();
    QColor color = colors.label;
    if (!isEnabled()) {
        color = colors.disabledText;
    } else if (isRecordingShortcut_ || hovering_) {
        color = colors.accent;
    }
    const qreal titleWidth = textWidth(font(), text());
    const qreal width = std::max(std::min(titleWidth, bounds.width() - 46), 0.0);
    const qreal left = bounds.center().x() - (width + 22) / 2;
    const qreal centreY = bounds.center().y();
    SymbolIcon::paint(painter, QRectF(left, centreY - 6.5, 14, 13), symbolName(), color);
    drawText(painter, font(), color, text(), left + 22, centreY, width);
}

void ShortcutRecorderControl::drawSingleKey(QPainter& painter) const {
    const Colors colors = Colors::current();
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool enabled = isEnabled();
    const bool active = enabled && (isRecordingShortcut_ || hovering_ || isDown());
    const QColor fill =
        active ? at(colors.accent, isDown() ? 0.12 : 0.07) : at(colors.controlBackground, 0.9);
    QColor stroke = at(colors.label, enabled ? 0.13 : 0.06);
    if (active) {
        stroke = at(colors.accent, isRecordingShortcut_ ? 0.65 : 0.35);
    }
    painter.setPen(QPen(stroke, isRecordingShortcut_ ? 1.25 : 0.75));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 8, 8);
    if (isRecordingShortcut_ || keycapLabels_.isEmpty()) {
        drawKeyLabel(painter, colors);
        return;
    }

    const QString& label = keycapLabels_.first();
    const QFont labelFont = monospacedFont(15, QFont::DemiBold);
    const QFont wordFont = kit::systemFont(12, QFont::Medium);
    const QColor labelColor = enabled ? colors.accent : colors.disabledText;
    QColor wordColor = colors.secondaryLabel;
    if (!enabled) {
        wordColor = colors.disabledText;
    } else if (active) {
        wordColor = colors.accent;
    }
    const qreal wordWidth = std::ceil(textWidth(wordFont, changeWord()));
    const qreal pillWidth = std::min(std::max(frame.width() - wordWidth - 29, 26.0),
                                     std::max(std::ceil(textWidth(labelFont, label)) + 12, 26.0));
    const qreal centreY = frame.center().y();
    const QRectF pill(frame.center().x() - (wordWidth + pillWidth + 9) / 2, centreY - 12, pillWidth, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(at(colors.accent, enabled ? 0.09 : 0.035));
    painter.drawRoundedRect(pill, 5, 5);
    drawText(painter, labelFont, labelColor, label, pill.left() + 6, centreY, pill.width() - 12,
             Qt::AlignHCenter);
    drawText(painter, wordFont, wordColor, changeWord(), pill.right() + 9, centreY, wordWidth);
}

void ShortcutRecorderControl::drawKeycapGroup(QPainter& painter) const {
    const Colors colors = Colors::current();
    const KeycapGroupLayout layout = keycapGroupLayout(keycapLabels_, rect(), compactKeycaps_);
    const bool enabled = isEnabled();
    const qreal f = enabled ? 1 : 0.45;
    const bool active = enabled && (isDown() || hovering_);
    painter.setPen(QPen(active ? at(colors.accent, 0.32) : at(colors.separator, 0.14 * f), 0.75));
    painter.setBrush(active ? at(colors.accent, isDown() ? 0.1 : 0.055) : at(colors.label, 0.025 * f));
    painter.drawRoundedRect(layout.frame, 8, 8);

    for (qsizetype i = 0; i < layout.keycaps.size(); ++i) {
        const QRectF& keycap = layout.keycaps[i];
        const bool emphasized = emphasizesLastKey_ && i == layout.keycaps.size() - 1;
        QColor text;
        if (emphasized) {
            painter.setPen(QPen(at(colors.accent, enabled ? 0.2 : 0.08), 0.65));
            painter.setBrush(at(colors.accent, enabled ? 0.1 : 0.035));
            text = colors.accent;
        } else {
            painter.setPen(QPen(at(colors.separator, 0.22), 0.65));
            painter.setBrush(at(colors.controlBackground, enabled ? 0.9 : 0.4));
            text = hovering_ ? colors.label : colors.secondaryLabel;
        }
        if (!enabled) {
            text = colors.disabledText;
        }
        painter.drawRoundedRect(keycap, 5, 5);
        if (layout.scale > 0) {
            const QFont font =
                kit::systemFont(13 * layout.scale, emphasized ? QFont::DemiBold : QFont::Medium);
            drawText(painter, font, text, keycapLabels_[i], keycap.left(), keycap.center().y(),
                     keycap.width(), Qt::AlignHCenter);
        }
    }
    if (layout.editIcon) {
        painter.save();
        painter.setOpacity(enabled ? 1 : 0.4);
        SymbolIcon::paint(painter, *layout.editIcon, editSymbolName(),
                          enabled && hovering_ ? colors.accent : colors.tertiaryLabel);
        painter.restore();
    }
}

void ShortcutRecorderControl::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovering_ = true;
    update();
}

void ShortcutRecorderControl::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovering_ = false;
    update();
}

void ShortcutRecorderControl::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
}

} // namespace corvelle
