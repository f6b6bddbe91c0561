#pragma once

#include "Renders.h"
#include "kit/UiEnvironment.h"

#include <QAccessible>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace corvelle::test {

// A UI environment of the test's choosing, installed as the one views read for as long as it lives.
class EnvironmentScope {
public:
    explicit EnvironmentScope(ColorScheme scheme, bool reduceMotion = false);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

    UiEnvironment& environment() { return *environment_; }

private:
    std::unique_ptr<UiEnvironment> environment_;
};

// The widget below `root` whose accessible name (as accessibility tools read it) is `name`.
template <typename T = QWidget> T* findByAccessibleName(QWidget* root, const QString& name) {
    for (T* widget : root->findChildren<T*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible != nullptr && accessible->text(QAccessible::Name) == name) {
            return widget;
        }
    }
    return nullptr;
}

// Shows `window` and makes it the active window, so keyboard focus works as for a user.
bool showActive(QWidget& window);

// The widget drawn on an opaque window background of the current scheme.
QImage renderOnBackground(QWidget* widget);

} // namespace corvelle::test
