/*
 * Holds the colours, fonts and small widgets shared by the feedback pages. A tone is stored on the
 * widget as a property when it is set, so applyFeedbackTones can later find the toned widgets
 * below a root and paint them in the current colours. The plate and the text box read the colours
 * from UiEnvironment while painting; the box also renews its editor's palette when the environment
 * changes.
 */
#include "feedback/FeedbackLook.h"

#include "kit/ActivityIndicator.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SheetPalette.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace corvelle {

namespace {

// Written by setFeedbackTone and read by applyFeedbackTones; a widget without it has never been
// toned.
const char* const toneProperty = "feedbackTone";

// Icons and activity rings have a colour setter of their own; any other widget is treated as text.
void paintTone(QWidget* widget, const QColor& color) {
    if (auto* icon = qobject_cast<SymbolIcon*>(widget)) {
        icon->setColor(color);
    } else if (auto* ring = qobject_cast<ActivityIndicator*>(widget)) {
        ring->setColor(color);
    } else {
        setTextColor(widget, color);
    }
}

} // namespace

QColor feedbackToneColor(const UiColors& colors, FeedbackTone tone) {
    switch (tone) {
    case FeedbackTone::primary:
        return colors.primaryText;
    case FeedbackTone::secondary:
        return colors.secondaryText;
    case FeedbackTone::tertiary:
        return kit::withOpacity(colors.primaryText, 0.3);
    case FeedbackTone::warning:
        return colors.warning;
    case FeedbackTone::accent:
        return colors.accent;
    }
    // Reached only for a value outside the enum, which the cast from a stored int in
    // applyFeedbackTones would let through.
    return colors.primaryText;
}

QColor feedbackFill(const UiColors& colors) {
    return kit::withOpacity(colors.primaryText, 0.05);
}

QColor feedbackOutline(const UiColors& colors) {
    return kit::withOpacity(colors.primaryText, 0.12);
}

void setFeedbackTone(QWidget* widget, FeedbackTone tone) {
    // Stored as an int because a QVariant holds that without registering the enum.
    widget->setProperty(toneProperty, static_cast<int>(tone));
    paintTone(widget, feedbackToneColor(UiEnvironment::shared().colors(), tone));
}

void applyFeedbackTones(QWidget* root) {
    const UiColors colors = UiEnvironment::shared().colors();
    // Covers descendants at every depth but not the root itself, so a tone set on the root is not
    // renewed here.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (const QVariant tone = widget->property(toneProperty); tone.isValid()) {
            paintTone(widget, feedbackToneColor(colors, static_cast<FeedbackTone>(tone.toInt())));
        }
    }
}

QFont feedbackMonospacedFont(qreal points) {
    QFont font = kit::systemFont(points, QFont::Normal);
    // Only the families are exchanged, so the size asked for stays; the style hint guides the
    // choice if none of them is available.
    font.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    font.setStyleHint(QFont::Monospace);
    return font;
}

QString feedbackDate(double secondsSince1970) {
    // Seconds become milliseconds, 1.5 giving 1500. The day is then taken in local time, so 0 is 1
    // January 1970 in Greenwich but 31 December 1969 in New York.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(secondsSince1970 * 1000));
    return QLocale().toString(time.toLocalTime().date(), QLocale::ShortFormat);
}

QPixmap screenshotImage(const QString& path, QSize frame, qreal pixelRatio) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken upright is measured and scaled
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A null pixmap tells the caller that the file is missing or cannot be decoded.
    if (image.isNull()) {
        return {};
    }
    // Scales to device pixels within the frame. At ratio 2 a frame of 120 by 80 allows 240 by 160,
    // so a square image becomes 160 by 160 and, with the ratio set below, takes up 80 by 80.
    // Images smaller than the frame are enlarged.
    QPixmap pixmap =
        QPixmap::fromImage(image.scaled(frame * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QLabel* selectable(QLabel* label) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setCursor(Qt::IBeamCursor);
    return label;
}

FeedbackPlate::FeedbackPlate(qreal cornerRadius, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius) {}

void FeedbackPlate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(kit::roundedRect(rect(), cornerRadius_), feedbackFill(UiEnvironment::shared().colors()));
}

FeedbackTextBox::FeedbackTextBox(const QString& accessibleName, qreal points, int height, qreal cornerRadius,
                                 bool filled, QWidget* parent)
    : QWidget(parent), editor_(new QPlainTextEdit(this)), cornerRadius_(cornerRadius), filled_(filled) {
    setFixedHeight(height);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(editor_);
    editor_->setAccessibleName(accessibleName);
    editor_->setFont(kit::systemFont(points, QFont::Normal));
    editor_->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next control instead of entering a tab character.
    editor_->setTabChangesFocus(true);
    // Lets the fill painted by the box show through behind the text.
    editor_->viewport()->setAutoFillBackground(false);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &FeedbackTextBox::applyColors);
    applyColors();
}

QString FeedbackTextBox::text() const {
    return editor_->toPlainText();
}

void FeedbackTextBox::setText(const QString& text) {
    // Replacing equal text would still reset the cursor and the undo history.
    if (editor_->toPlainText() == text) {
        return;
    }
    // Read before setPlainText, which moves the cursor to the start.
    const int position = editor_->textCursor().position();
    // Keeps textChanged from firing, so a handler that writes its text back through setText is not
    // called again.
    const QSignalBlocker blocker(editor_);
    editor_->setPlainText(text);
    QTextCursor cursor = editor_->textCursor();
    // Held within the new text: position 10 in a text of 4 characters becomes 4.
    cursor.setPosition(std::min(position, static_cast<int>(text.size())));
    editor_->setTextCursor(cursor);
}

void FeedbackTextBox::applyColors() {
    const UiColors colors = UiEnvironment::shared().colors();
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colors.primaryText);
    palette.setColor(QPalette::PlaceholderText, feedbackToneColor(colors, FeedbackTone::tertiary));
    palette.setColor(QPalette::Highlight, kit::withOpacity(colors.accent, 0.3));
    palette.setColor(QPalette::HighlightedText, colors.primaryText);
    editor_->setPalette(palette);
    // The fill and outline are painted by the box, not the editor, so the new palette alone would
    // not redraw them.
    update();
}

void FeedbackTextBox::paintEvent(QPaintEvent*) {
    const UiColors colors = UiEnvironment::shared().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (filled_) {
        // The text field's own colour, as the sheets' fields have it.
        const QPalette field = sheetPalette(palette(), colors, UiEnvironment::shared().colorScheme());
        painter.fillPath(kit::roundedRect(rect(), cornerRadius_), field.color(QPalette::Base));
    }
    // Drawn after the fill so that it lies on top, and drawn for unfilled boxes too.
    kit::strokeInside(painter, rect(), cornerRadius_, feedbackOutline(colors), 1);
}

} // namespace corvelle
