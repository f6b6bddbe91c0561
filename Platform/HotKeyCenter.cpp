#include "HotKeyCenter.h"

#include <vector>

namespace corvelle {

HotKeyCenter::~HotKeyCenter() = default;

HotKeyCenter::HandlerRef HotKeyCenter::installHandler(Handler handler) {
    const HandlerRef ref = nextHandler_++;
    handlers_.emplace(ref, std::move(handler));
    return ref;
}

void HotKeyCenter::removeHandler(HandlerRef ref) {
    handlers_.erase(ref);
}

void HotKeyCenter::deliver(const HotKeyEvent& event) {
    std::vector<HandlerRef> refs;
    refs.reserve(handlers_.size());
    for (const auto& [ref, handler] : handlers_) {
        refs.push_back(ref);
    }
    for (const HandlerRef ref : refs) {
        const auto found = handlers_.find(ref);
        if (found == handlers_.end()) {
            continue;
        }
        // A copy, because the handler may remove itself; nothing of this centre is touched once it took the
        // event.
        const Handler handler = found->second;
        if (handler(event)) {
            return;
        }
    }
}

} // namespace corvelle
