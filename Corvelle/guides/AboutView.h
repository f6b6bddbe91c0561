#pragma once

#include "BundleInfo.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace corvelle {

class Workspace;

// The about window's content: the icon, name, tagline and version, the maker, a way to the feedback window
// and a new e-mail to the maker's mailbox, the rights notice and "完成", which Esc presses too.
class AboutView : public QWidget {
    Q_OBJECT

public:
    AboutView(const BundleInfo& bundle, Workspace& workspace, std::function<void()> onDone,
              std::function<void()> onFeedback, QWidget* parent = nullptr);

    const std::function<void()>& onDone() const { return onDone_; }
    const std::function<void()>& onFeedback() const { return onFeedback_; }

    // The bundle's short version, or "—" without one.
    static QString version(const BundleInfo& bundle);
    // A new e-mail to the support mailbox with the subject filled in; none when the bundle names no mailbox.
    static std::optional<QUrl> contactURL(const BundleInfo& bundle);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColors();

    std::function<void()> onDone_;
    std::function<void()> onFeedback_;
};

} // namespace corvelle
