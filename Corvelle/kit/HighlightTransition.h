#pragma once

#include "wheel/Direction.h"

#include <QObject>
#include <QVariantAnimation>

#include <optional>

namespace corvelle {

// The move of a highlight from one direction to another: an ease-out over 0.14 s, or at once.
class HighlightTransition : public QObject {
    Q_OBJECT

public:
    static constexpr int milliseconds = 140;

    explicit HighlightTransition(QObject* parent = nullptr);

    std::optional<Direction> target() const { return target_; }
    // Where the highlight comes from while it moves; the target once it has arrived.
    std::optional<Direction> origin() const { return isRunning() ? origin_ : target_; }
    // 0 at the origin, 1 at the target.
    double progress() const;
    bool isRunning() const { return animation_.state() == QAbstractAnimation::Running; }

    // Moves the highlight, animated or not; moving to the current target changes nothing.
    void moveTo(std::optional<Direction> target, bool animated);
    // Lands at the target at once.
    void finish();

    // How much of the highlight a direction has, 0 to 1, at a progress.
    double share(Direction direction, double progress) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<Direction> origin_;
    std::optional<Direction> target_;
    QVariantAnimation animation_;
};

} // namespace corvelle
