#pragma once

#include "HotKeyCenter.h"
#include "keys/ShortcutRegistration.h"

#include <memory>

namespace corvelle {

// One system-wide hot key for one chord, with its pressed state. A chord of modifiers alone is accepted but
// not registered: the wheel controller polls such chords. Main thread only.
class GlobalShortcut final : public ShortcutRegistration {
public:
    // The same for every instance.
    static constexpr std::uint32_t signature = 0x4372766c; // 'Crvl'

    explicit GlobalShortcut(std::shared_ptr<HotKeyCenter> center);
    // Tears down what the owner has not.
    ~GlobalShortcut() override;
    GlobalShortcut(const GlobalShortcut&) = delete;
    GlobalShortcut& operator=(const GlobalShortcut&) = delete;

    HotKeyID identifier() const { return identifier_; }
    const std::optional<KeyChord>& installed() const { return installed_; }

    bool isPressed() const override { return isPressed_; }
    const std::function<void()>& onChange() const override { return onChange_; }
    void setOnChange(std::function<void()> onChange) override { onChange_ = std::move(onChange); }
    bool registerChord(const std::optional<KeyChord>& chord) override;
    void invalidate() override;

    // True when the event was this instance's.
    bool handle(const HotKeyEvent& event);

private:
    static std::uint32_t nextID;

    std::shared_ptr<HotKeyCenter> center_;
    HotKeyID identifier_;
    std::optional<HotKeyCenter::HotKeyRef> hotKey_;
    std::optional<HotKeyCenter::HandlerRef> handler_;
    std::optional<KeyChord> installed_;
    bool isPressed_ = false;
    std::function<void()> onChange_;
};

} // namespace corvelle
