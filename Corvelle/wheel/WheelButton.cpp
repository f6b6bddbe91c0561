/*
 * Gives a button that paints nothing a voice in assistive technology. An accessible interface
 * reads the value and the named actions from the widget at the moment it is asked, so nothing is
 * kept twice, and a factory hands that interface to Qt by class name. The first button constructed
 * installs the factory.
 */
#include "wheel/WheelButton.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <mutex>

namespace corvelle {

namespace {

class WheelButtonAccessible : public QAccessibleWidget {
public:
    explicit WheelButtonAccessible(WheelButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return button()->accessibleValue();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        QStringList names{pressAction()};
        for (const WheelButton::Action& action : button()->accessibilityActions()) {
            names.append(action.name);
        }
        return names;
    }

    void doAction(const QString& name) override {
        if (!button()->isEnabled()) {
            return;
        }
        // The press is matched before the named actions, so an action of the same name is not
        // reached from here. click() runs the ordinary button path, as a mouse click does.
        if (name == pressAction()) {
            button()->click();
            return;
        }
        // Copied first: an action may replace the button's actions.
        const QList<WheelButton::Action> actions = button()->accessibilityActions();
        for (const WheelButton::Action& action : actions) {
            // The first match ends the search; an unknown name does nothing.
            if (action.name == name) {
                action.perform();
                return;
            }
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    WheelButton* button() const { return static_cast<WheelButton*>(widget()); }
};

QAccessibleInterface* makeAccessible(const QString& className, QObject* object) {
    // The name must carry the namespace, as the meta-object does. Null leaves other classes to
    // Qt's own interfaces.
    if (className == QLatin1String("corvelle::WheelButton")) {
        return new WheelButtonAccessible(static_cast<WheelButton*>(object));
    }
    return nullptr;
}

} // namespace

WheelButton::WheelButton(QWidget* parent) : QAbstractButton(parent) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(makeAccessible); });
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::TabFocus);
}

void WheelButton::setAccessibleValue(const QString& value) {
    if (value == accessibleValue_) {
        return;
    }
    // Stored before the event, so a reader asking back gets the new text.
    accessibleValue_ = value;
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

void WheelButton::paintEvent(QPaintEvent*) {}

} // namespace corvelle
