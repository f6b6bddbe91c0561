#pragma once

#include "look/UiColors.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;
class QPlainTextEdit;

namespace corvelle {

// The colour roles of the feedback window's texts and symbols; a label without one inherits the primary ink.
enum class FeedbackTone : std::uint8_t { primary, secondary, tertiary, warning, accent };

QColor feedbackToneColor(const UiColors& colors, FeedbackTone tone);
// The faint fill behind banners, chips and conversation cards, and the outline of the text boxes.
QColor feedbackFill(const UiColors& colors);
QColor feedbackOutline(const UiColors& colors);

// Marks a label, symbol or progress ring with its tone and paints it in the colours in force.
void setFeedbackTone(QWidget* widget, FeedbackTone tone);
// Repaints every marked widget below `root` in the colours in force, after the scheme changed.
void applyFeedbackTones(QWidget* root);

QFont feedbackMonospacedFont(qreal points);
// A ticket's or a message's time, seconds since 1970, as a date in the user's locale.
QString feedbackDate(double secondsSince1970);
// A stored screenshot scaled to fit the frame; none when the file is not an image.
QPixmap screenshotImage(const QString& path, QSize frame, qreal pixelRatio);
// Lets the user select and copy the label's text.
QLabel* selectable(QLabel* label);

// A rounded plate in the faint fill; its content is laid out on it.
class FeedbackPlate : public QWidget {
    Q_OBJECT

public:
    FeedbackPlate(qreal cornerRadius, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal cornerRadius_;
};

// A multi-line plain-text editor on a rounded outline, its own background hidden; the composer's box also
// fills its plate as a text field.
class FeedbackTextBox : public QWidget {
    Q_OBJECT

public:
    FeedbackTextBox(const QString& accessibleName, qreal points, int height, qreal cornerRadius, bool filled,
                    QWidget* parent);

    QPlainTextEdit* editor() const { return editor_; }
    QString text() const;
    // Shows the text unless the editor holds it already, keeping the cursor where it can.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColors();

    QPlainTextEdit* editor_;
    qreal cornerRadius_;
    bool filled_;
};

} // namespace corvelle
