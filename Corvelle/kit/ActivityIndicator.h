#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace corvelle {

// A small spinning ring that says work is under way. It turns only while it is visible.
class ActivityIndicator : public QWidget {
    Q_OBJECT

public:
    explicit ActivityIndicator(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    QColor color_;
    int angle_ = 0;
};

} // namespace corvelle
