#pragma once

#include "guides/UsageHelpContent.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace corvelle {

// The short manual of the help popover, for the keys actually configured: how to call the wheel, select and
// release, how to cancel it, what launching does to the application in front and, with the hyper key, its
// double tap; then links to the guide review and the support window. It keeps no state and reports the
// user's actions through its three callbacks; Esc is its close button.
class UsageHelpView : public QWidget {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    static constexpr int panelWidth = 380;

    // `content` says what the settings in force are (UsageHelpContent::make).
    UsageHelpView(UsageHelpContent content, Action onClose, Action onShowSuperKeyGuide, Action onShowSupport,
                  QWidget* parent = nullptr);

    const UsageHelpContent& content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyColors();

    UsageHelpContent content_;
    Action onClose_;
    Action onShowSuperKeyGuide_;
    Action onShowSupport_;
};

} // namespace corvelle
