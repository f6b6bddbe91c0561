#pragma once

#include "mainwindow/MainWindowText.h"

#include <QAbstractButton>
#include <QColor>

namespace corvelle {

// The toolbar's run/pause control: a small dot, in the accent colour while the wheel runs, beside the
// wheel's state in secondary ink. The caller sets the label and handles the click.
class RunPauseControl : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr qreal dotSide = 5;
    static constexpr int minimumHeight = 30;

    explicit RunPauseControl(QWidget* parent = nullptr);

    void setLabel(const RunPauseLabel& label);
    const RunPauseLabel& label() const { return label_; }
    QColor dotColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RunPauseLabel label_;
};

} // namespace corvelle
