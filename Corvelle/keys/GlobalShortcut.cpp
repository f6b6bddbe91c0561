#include "keys/GlobalShortcut.h"

#include <QCoreApplication>
#include <QThread>

namespace corvelle {

std::uint32_t GlobalShortcut::nextID = 0;

GlobalShortcut::GlobalShortcut(std::shared_ptr<HotKeyCenter> center)
    : center_(std::move(center)), identifier_{signature, ++nextID} {
    handler_ = center_->installHandler([this](const HotKeyEvent& event) { return handle(event); });
}

GlobalShortcut::~GlobalShortcut() {
    invalidate();
}

bool GlobalShortcut::handle(const HotKeyEvent& event) {
    Q_ASSERT(QCoreApplication::instance() == nullptr ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
    if (event.id != identifier_ || !hotKey_) {
        return false;
    }
    const bool pressed = event.kind == HotKeyEvent::pressed;
    if (pressed == isPressed_) {
        return true;
    }
    isPressed_ = pressed;
    // A copy, so that the callback may replace the callback or destroy this instance.
    if (const std::function<void()> callback = onChange_) {
        callback();
    }
    return true;
}

bool GlobalShortcut::registerChord(const std::optional<KeyChord>& chord) {
    if (!chord && !installed_) {
        return true;
    }
    if (chord && installed_ && installed_->hasSameKeys(*chord)) {
        return true;
    }
    if (hotKey_) {
        center_->unregisterHotKey(*hotKey_);
        hotKey_.reset();
    }
    installed_.reset();
    isPressed_ = false;
    if (!chord || !chord->key) {
        return true;
    }
    if (!chord->isValid() || !handler_) {
        return false;
    }
    hotKey_ = center_->registerHotKey(chord->key->code, chord->modifiers.carbonFlags(), identifier_);
    if (!hotKey_) {
        return false;
    }
    installed_ = chord;
    return true;
}

void GlobalShortcut::invalidate() {
    registerChord(std::nullopt);
    if (handler_) {
        center_->removeHandler(*handler_);
        handler_.reset();
    }
}

} // namespace corvelle
