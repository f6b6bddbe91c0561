#pragma once

#include "kit/SettingsActionButtonStyle.h"
#include "kit/Sheet.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

namespace corvelle {

class SettingsActionButton;

// A sheet that says one thing: its title as the heading, a plain-text paragraph and a row of buttons, the
// last of them the one that Return presses, drawn as the primary one unless it has a tone of its own. A
// button's action decides whether the sheet closes.
class NoticeSheet : public Sheet {
    Q_OBJECT

public:
    struct Button {
        QString title;
        std::function<void()> action;
        // None: primary for the last button, secondary for the others.
        std::optional<SettingsActionButtonStyle::Tone> tone = std::nullopt;
    };

    static constexpr int sheetWidth = 400;

    NoticeSheet(const QString& title, const QString& text, QList<Button> buttons, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    SettingsActionButton* button(const QString& title) const;

private:
    void applyColors(const UiColors& colors) override;
    void confirm() override;
    void fitHeight();

    QLabel* heading_;
    QLabel* text_;
    QList<Button> buttons_;
    QList<SettingsActionButton*> buttonWidgets_;
};

} // namespace corvelle
