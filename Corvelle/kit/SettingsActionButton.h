#pragma once

#include "kit/SettingsActionButtonStyle.h"
#include "kit/SettingsKit.h"

#include <QPointer>

namespace corvelle {

// A push button drawn in SettingsActionButtonStyle: the style's colours for its tone and size, hover and
// press feedback, a focus ring after keyboard focus, and a dimmed look while disabled. A symbol, when set,
// stands before the text, or alone in the icon size (the text then only names the button for accessibility).
class SettingsActionButton : public kit::KeyboardFocusButton {
    Q_OBJECT
    Q_PROPERTY(bool hovering READ isHovering)
    Q_PROPERTY(bool focusRingVisible READ isFocusRingVisible)

public:
    SettingsActionButton(const QString& text, SettingsActionButtonStyle style, QWidget* parent = nullptr);
    ~SettingsActionButton() override;

    SettingsActionButtonStyle buttonStyle() const { return style_; }
    void setButtonStyle(SettingsActionButtonStyle style);

    // `points` is the symbol's font size; zero takes the label's size.
    void setSymbol(const QString& symbolName, qreal points = 0);
    QString symbol() const { return symbol_; }

    bool isHovering() const { return hovering_; }
    bool isFocusRingVisible() const;
    // The state the button is drawn in now.
    SettingsActionButtonStyle::ActionBody body() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyboardFocusChanged() override { refreshFocusRing(); }
    void changeEvent(QEvent* event) override;

private:
    void refreshMotion();
    void refreshFocusRing();
    qreal symbolPoints() const;
    QSizeF labelSize() const;

    SettingsActionButtonStyle style_;
    QString symbol_;
    qreal symbolPoints_ = 0;
    bool hovering_ = false;
    kit::AnimatedValue hover_;
    kit::AnimatedValue press_;
    QPointer<kit::FocusRingOverlay> focusRing_;
};

} // namespace corvelle
