#pragma once

#include <QAbstractButton>

namespace corvelle {

// A labelled on/off switch of the settings pages: the title leading, the switch trailing. It is a checkable
// button, so accessibility reads it as a check box with its title; the owner sets the state it shows.
class SettingsToggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit SettingsToggle(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace corvelle
