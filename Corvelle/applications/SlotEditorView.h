#pragma once

#include "kit/SettingsKit.h"
#include "look/ColorScheme.h"
#include "settings/LaunchItem.h"
#include "store/LaunchItemIcon.h"
#include "wheel/Direction.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace corvelle {

class EmptySlotPlaceholder;
class FittedText;
class SymbolIcon;

// The look of the slot editor's one button: accent text on a faint tint while hovered or pressed.
struct SlotEditorActionButtonStyle {
    // The drawn state of the button.
    struct ActionBody {
        ColorScheme colorScheme;
        bool isEnabled;
        bool isFocused;
        bool reduceMotion;
        bool hovering;
        bool pressed;

        bool isActive() const { return isEnabled && (hovering || pressed); }
        qreal opacity() const;
        bool showsFocusRing() const { return isFocused && isEnabled; }
    };

    static constexpr int activeAnimationMilliseconds = 120;
};

// The slot editor's button: its label (a plus sign before the text for an empty slot) on a light plate.
class SlotEditorActionButton : public kit::KeyboardFocusButton {
    Q_OBJECT
    Q_PROPERTY(QString symbolName READ symbolName)

public:
    explicit SlotEditorActionButton(QWidget* parent = nullptr);

    // An empty string draws the text alone.
    void setSymbol(const QString& symbolName);
    QString symbolName() const { return symbol_; }
    SlotEditorActionButtonStyle::ActionBody body() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyboardFocusChanged() override { update(); }

private:
    void refreshMotion();

    QString symbol_;
    bool hovering_ = false;
    kit::AnimatedValue active_;
};

// The panel beside the wheel diagram that shows the slot of the edited direction: a large icon, the entry's
// name and where it points, and the button on which the caller opens the launch-item picker. It only shows
// what it is given and reports the button.
class SlotEditorView : public QWidget {
    Q_OBJECT

public:
    using OnEdit = std::function<void()>;

    // `item` carries the display name already; `icon` is the entry's icon.
    SlotEditorView(Direction direction, std::optional<LaunchItem> item, LaunchItemIcon icon, OnEdit onEdit,
                   QWidget* parent = nullptr);

    // Shows another slot.
    void setSlot(Direction direction, const std::optional<LaunchItem>& item, const LaunchItemIcon& icon);

    FittedText& title() const { return *title_; }
    FittedText& location() const { return *location_; }
    SlotEditorActionButton& button() const { return *button_; }

private:
    void refresh();
    void applyColors();

    Direction direction_;
    std::optional<LaunchItem> item_;
    LaunchItemIcon icon_;
    OnEdit onEdit_;

    QStackedWidget* iconFrame_;
    EmptySlotPlaceholder* placeholder_;
    SymbolIcon* symbol_;
    QLabel* image_;
    FittedText* title_;
    FittedText* location_;
    SlotEditorActionButton* button_;
};

} // namespace corvelle
