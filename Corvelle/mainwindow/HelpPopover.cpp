#include "mainwindow/HelpPopover.h"

#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace corvelle {

namespace {
// Between the anchor's bottom edge and the popover.
constexpr int gap = 6;
} // namespace

HelpPopover::HelpPopover(MakeContent makeContent, QWidget* parent)
    : QFrame(parent, Qt::Popup), makeContent_(std::move(makeContent)) {
    // The click that closes it is not also a click on what lies under it, such as the button that opened it.
    setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void HelpPopover::replaceContent() {
    delete content_;
    content_ = makeContent_(this);
    layout()->addWidget(content_);
    content_->setFocus();
}

void HelpPopover::popUp(QWidget* anchor) {
    replaceContent();
    adjustSize();
    const QPoint bottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() + gap));
    QRect frame(QPoint(bottom.x() - width() / 2, bottom.y()), size());
    if (const QScreen* screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), available.left(),
                                  std::max(available.left(), available.right() - width())));
    }
    move(frame.topLeft());
    show();
}

void HelpPopover::refresh() {
    if (isVisible()) {
        replaceContent();
        adjustSize();
    }
}

void HelpPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT dismissed();
}

} // namespace corvelle
