#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>

#include <functional>

namespace corvelle {

// A button that draws nothing: the wheel's views paint the tile under it, and the button carries focus,
// clicks, the accessibility label, value and hint, and named accessibility actions.
class WheelButton : public QAbstractButton {
    Q_OBJECT
    // The symbol the painted tile shows, empty for none.
    Q_PROPERTY(QString symbolName READ symbolName)

public:
    struct Action {
        QString name;
        std::function<void()> perform;
    };

    explicit WheelButton(QWidget* parent = nullptr);

    QString accessibleValue() const { return accessibleValue_; }
    void setAccessibleValue(const QString& value);

    // Offered to assistive technology beside pressing the button.
    const QList<Action>& accessibilityActions() const { return actions_; }
    void setAccessibilityActions(const QList<Action>& actions) { actions_ = actions; }

    QString symbolName() const { return symbolName_; }
    void setSymbolName(const QString& name) { symbolName_ = name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString accessibleValue_;
    QList<Action> actions_;
    QString symbolName_;
};

} // namespace corvelle
