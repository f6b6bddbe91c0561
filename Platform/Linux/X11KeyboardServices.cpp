#include "X11KeyboardServices.h"

#include "X11Connection.h"
#include "hyperkey/HIDKeyMapping.h"
#include "keys/KeyCode.h"
#include "keys/KeyCodeTable.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace corvelle {

namespace {

constexpr std::uint32_t f18Keysym = 0xffcf;
constexpr std::uint32_t capsLockKeysym = 0xffe5;
constexpr std::uint8_t lockRow = 1;
constexpr int modifierRows = 8;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* pointer) {
    return Reply<T>(pointer, &std::free);
}

std::uint8_t capsLockKeycode() {
    return *KeyCodeTable::x11KeyCode(KeyCode::capsLock);
}

bool succeeded(xcb_connection_t* x, xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(x, cookie);
    std::free(error);
    return error == nullptr;
}

// The server's modifier map as rows of keycodes, zero where a row has fewer.
struct ModifierMap {
    int perRow = 0;
    std::vector<std::uint8_t> keycodes;

    static std::optional<ModifierMap> read(xcb_connection_t* x) {
        const auto answer = reply(xcb_get_modifier_mapping_reply(x, xcb_get_modifier_mapping(x), nullptr));
        if (!answer) {
            return std::nullopt;
        }
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(answer.get());
        ModifierMap map{answer->keycodes_per_modifier,
                        {codes, codes + modifierRows * answer->keycodes_per_modifier}};
        return map;
    }

    std::uint8_t rowsOf(std::uint8_t keycode) const {
        std::uint8_t rows = 0;
        for (int row = 0; row < modifierRows; ++row) {
            const auto begin = keycodes.begin() + row * perRow;
            if (std::find(begin, begin + perRow, keycode) != begin + perRow) {
                rows |= static_cast<std::uint8_t>(1u << row);
            }
        }
        return rows;
    }

    // The keycode in exactly these rows, the others as they are.
    void place(std::uint8_t keycode, std::uint8_t rows) {
        std::ranges::replace(keycodes, keycode, std::uint8_t{0});
        for (int row = 0; row < modifierRows; ++row) {
            if ((rows & (1u << row)) == 0) {
                continue;
            }
            auto begin = keycodes.begin() + row * perRow;
            auto free = std::find(begin, begin + perRow, std::uint8_t{0});
            if (free == begin + perRow) {
                widen();
                begin = keycodes.begin() + row * perRow;
                free = begin + perRow - 1;
            }
            *free = keycode;
        }
    }

    void widen() {
        std::vector<std::uint8_t> wider;
        for (int row = 0; row < modifierRows; ++row) {
            const auto begin = keycodes.begin() + row * perRow;
            wider.insert(wider.end(), begin, begin + perRow);
            wider.push_back(0);
        }
        ++perRow;
        keycodes = std::move(wider);
    }

    // False when the server refused, or found a key of a changed row down.
    bool write(xcb_connection_t* x) const {
        const auto answer = reply(xcb_set_modifier_mapping_reply(
            x, xcb_set_modifier_mapping(x, static_cast<std::uint8_t>(perRow), keycodes.data()), nullptr));
        return answer && answer->status == XCB_MAPPING_STATUS_SUCCESS;
    }
};

// A binding read from the server compares whole; a shorter one, which the server widens to its keysyms per
// keycode (copying the first group into the second), by its first keysym.
bool holds(const std::vector<std::uint32_t>& present, const std::vector<std::uint32_t>& written) {
    if (present.size() == written.size()) {
        return present == written;
    }
    return !present.empty() && !written.empty() && present.front() == written.front();
}

} // namespace

X11KeyboardServices::X11KeyboardServices(std::shared_ptr<X11Connection> connection)
    : connection_(std::move(connection)) {}

X11KeyboardServices::~X11KeyboardServices() = default;

std::vector<KeyboardServices::Service> X11KeyboardServices::services() {
    if (!connection_->isUsable()) {
        // The display is gone, and with it the keymap that needed putting back.
        return {};
    }
    // Generic desktop page, keyboard usage.
    return {{coreKeyboard, 1, 6}};
}

QVariant X11KeyboardServices::userKeyMapping(std::uint64_t registryID) {
    if (registryID != coreKeyboard) {
        return {};
    }
    const std::optional<KeycodeBinding> present = binding(capsLockKeycode());
    if (!present) {
        return {};
    }
    const bool mapped = !present->keysyms.empty() && present->keysyms.front() == f18Keysym;
    return HIDKeyMapping::toUserKeyMapping(mapped ? std::vector{HIDKeyMapping::capsToF18()}
                                                  : std::vector<HIDKeyMapping>{});
}

bool X11KeyboardServices::setUserKeyMapping(std::uint64_t registryID, const QVariant& mapping) {
    const std::optional<std::vector<HIDKeyMapping>> mappings = HIDKeyMapping::fromUserKeyMapping(mapping);
    if (registryID != coreKeyboard || !mappings) {
        return false;
    }
    const bool mapCapsLock = std::ranges::find(*mappings, HIDKeyMapping::capsToF18()) != mappings->end();
    if (mapCapsLock) {
        return bind({capsLockKeycode(), {f18Keysym}, 0});
    }
    // Without a journaled binding (a journal of an older version) the key gets its usual meaning back.
    const QVariant present = userKeyMapping(registryID);
    if (present == mapping) {
        return true;
    }
    return bind({capsLockKeycode(), {capsLockKeysym}, static_cast<std::uint8_t>(1u << lockRow)});
}

std::optional<KeycodeBinding> X11KeyboardServices::sourceKeycode(std::uint64_t registryID) {
    if (registryID != coreKeyboard) {
        return std::nullopt;
    }
    return binding(capsLockKeycode());
}

bool X11KeyboardServices::restoreKeycode(std::uint64_t registryID, const KeycodeBinding& binding) {
    return registryID == coreKeyboard && bind(binding);
}

std::optional<KeycodeBinding> X11KeyboardServices::binding(std::uint8_t keycode) {
    xcb_connection_t* x = connection_->get();
    if (!connection_->isUsable()) {
        return std::nullopt;
    }
    const auto answer =
        reply(xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, keycode, 1), nullptr));
    const std::optional<ModifierMap> modifiers = ModifierMap::read(x);
    if (!answer || !modifiers) {
        return std::nullopt;
    }
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(answer.get());
    return KeycodeBinding{
        keycode, {keysyms, keysyms + answer->keysyms_per_keycode}, modifiers->rowsOf(keycode)};
}

bool X11KeyboardServices::bind(const KeycodeBinding& binding) {
    xcb_connection_t* x = connection_->get();
    std::optional<ModifierMap> modifiers = connection_->isUsable() ? ModifierMap::read(x) : std::nullopt;
    if (!modifiers) {
        return false;
    }
    std::vector<std::uint32_t> keysyms = binding.keysyms;
    if (keysyms.empty()) {
        keysyms.push_back(0);
    }
    // The rows first, in one change: the server refuses it while the key is down, and then nothing has
    // changed yet, so a later try still finds the key as it left it.
    if (modifiers->rowsOf(binding.keycode) != binding.modifiers) {
        modifiers->place(binding.keycode, binding.modifiers);
        if (!modifiers->write(x)) {
            return false;
        }
    }
    if (!succeeded(x, xcb_change_keyboard_mapping_checked(x, 1, binding.keycode,
                                                          static_cast<std::uint8_t>(keysyms.size()),
                                                          keysyms.data()))) {
        return false;
    }
    const std::optional<KeycodeBinding> present = this->binding(binding.keycode);
    return present && present->modifiers == binding.modifiers && holds(present->keysyms, keysyms);
}

} // namespace corvelle
