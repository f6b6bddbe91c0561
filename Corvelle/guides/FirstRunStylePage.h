#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace corvelle {

class FirstRunModel;
struct WheelStyle;

// One card of the style page: the style's thumbnail and title ("推荐" beside the compass), filled and
// outlined in the accent with a checkmark while it is the draft's style.
class FirstRunStyleCard : public QAbstractButton {
    Q_OBJECT

public:
    FirstRunStyleCard(const WheelStyle& style, QWidget* parent = nullptr);

    bool isSelected() const { return isChecked(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The first step: the six wheel styles as cards in two rows of three, and the footnote. In review the cards
// show the choice and do not react.
class FirstRunStylePage : public QWidget {
    Q_OBJECT

public:
    explicit FirstRunStylePage(FirstRunModel& model, QWidget* parent = nullptr);

    const std::vector<FirstRunStyleCard*>& cards() const { return cards_; }

public Q_SLOTS:
    void refresh();

private:
    FirstRunModel& model_;
    std::vector<FirstRunStyleCard*> cards_;
};

} // namespace corvelle
