#pragma once

#include <QWidget>

#include <functional>

namespace corvelle {

// The about window's content.
class AboutView : public QWidget {
    Q_OBJECT

public:
    AboutView(std::function<void()> onDone, std::function<void()> onFeedback, QWidget* parent = nullptr);

    const std::function<void()>& onDone() const { return onDone_; }
    const std::function<void()>& onFeedback() const { return onFeedback_; }

private:
    std::function<void()> onDone_;
    std::function<void()> onFeedback_;
};

} // namespace corvelle
