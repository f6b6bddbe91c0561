#pragma once

#include <QAbstractButton>

namespace corvelle {

// The first-run guide's button: 36 points high on a rounded plate, the primary one in the surface colour on
// the accent, the secondary one in ink on a faint ink plate; dimmed while pressed and more while disabled.
class SetupButton : public QAbstractButton {
    Q_OBJECT

public:
    SetupButton(const QString& title, bool primary, QWidget* parent = nullptr);

    bool isPrimary() const { return primary_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool primary_;
};

} // namespace corvelle
