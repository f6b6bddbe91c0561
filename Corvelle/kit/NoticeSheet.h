#pragma once

#include "kit/Sheet.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;

namespace corvelle {

class SettingsActionButton;

// A sheet that says one thing: its title as the heading, a plain-text paragraph and a row of buttons, the
// last of them the primary one that Return presses. A button's action decides whether the sheet closes.
class NoticeSheet : public Sheet {
    Q_OBJECT

public:
    struct Button {
        QString title;
        std::function<void()> action;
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
