/*
 * Lays out a heading, a paragraph and a right-aligned row of buttons at a fixed width, and sets
 * the height to suit the text. The button descriptions are kept for the sheet's life, since both a
 * click and confirm() run the actions stored there. The labels are made before followColorScheme()
 * is called because applyColors() uses them.
 */
#include "kit/NoticeSheet.h"

#include "kit/SettingsActionButton.h"
#include "kit/SettingsText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvelle {

namespace {
constexpr int padding = 22;
} // namespace

NoticeSheet::NoticeSheet(const QString& title, const QString& text, QList<Button> buttons, QWidget* parent)
    : Sheet(title, QSize(sheetWidth, 160), parent), buttons_(std::move(buttons)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(12);
    heading_ = settingsLabel(title, 15, QFont::DemiBold, true, this);
    layout->addWidget(heading_);
    text_ = settingsLabel(text, 13, QFont::Normal, true, this);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text_);
    layout->addStretch(1);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        // Of two buttons without a tone, index 0 becomes secondary and index 1 primary.
        const bool primary = i == buttons_.size() - 1;
        const SettingsActionButtonStyle::Tone tone = buttons_[i].tone.value_or(
            primary ? SettingsActionButtonStyle::Tone::primary : SettingsActionButtonStyle::Tone::secondary);
        auto* widget = new SettingsActionButton(buttons_[i].title,
                                                {tone, SettingsActionButtonStyle::Size::regular}, this);
        // Captures the index instead of a copy of the action; it stays valid because the list
        // keeps its length after construction.
        connect(widget, &QAbstractButton::clicked, this, [this, i] { buttons_[i].action(); });
        row->addWidget(widget);
        buttonWidgets_.append(widget);
    }
    layout->addLayout(row);
    followColorScheme();
    fitHeight();
}

QString NoticeSheet::text() const {
    return text_->text();
}

void NoticeSheet::setText(const QString& text) {
    text_->setText(text);
    fitHeight();
}

SettingsActionButton* NoticeSheet::button(const QString& title) const {
    // With equal titles the first button wins; an unknown title gives null.
    for (SettingsActionButton* widget : buttonWidgets_) {
        if (widget->text() == title) {
            return widget;
        }
    }
    return nullptr;
}

void NoticeSheet::fitHeight() {
    // A layout whose height depends on its width is measured at sheetWidth, so longer text gives a
    // taller sheet. setText() must come through here again.
    QLayout* content = layout();
    setFixedHeight(content->hasHeightForWidth() ? content->totalHeightForWidth(sheetWidth)
                                                : content->totalSizeHint().height());
}

void NoticeSheet::applyColors(const UiColors& colors) {
    setTextColor(heading_, colors.primaryText);
    setTextColor(text_, colors.secondaryText);
}

void NoticeSheet::confirm() {
    if (!buttons_.isEmpty()) {
        buttons_.last().action();
    }
}

} // namespace corvelle
