#include "feedback/FeedbackKeyForm.h"

namespace corvelle::FeedbackKeys {

bool names(std::string_view key, std::string_view field, FeedbackKeyForm form) {
    if (form == FeedbackKeyForm::local) {
        return key == field;
    }
    // Compared as converted, without building the converted key. Field names are ASCII, and no other
    // character upper-cases to one of their capitals, so only ASCII letters are upper-cased.
    std::size_t at = 0;
    bool upper = false;
    for (const char c : key) {
        if (c == '_') {
            upper = true;
            continue;
        }
        const char converted = upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
        if (at == field.size() || field[at] != converted) {
            return false;
        }
        ++at;
    }
    return at == field.size();
}

const Json::Value* find(const Json::Value& object, std::string_view field, FeedbackKeyForm form) {
    const Json::Value* found = nullptr;
    for (const auto& member : object.GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        if (names(key, field, form)) {
            found = &member.value;
        }
    }
    return found;
}

FeedbackCategory category(const Json::Value& value, std::string_view context) {
    const std::optional<FeedbackCategory> parsed =
        FeedbackCategory::fromRawValue(Json::toString(value, context));
    if (!parsed) {
        Json::fail(context, "unknown category");
    }
    return *parsed;
}

} // namespace corvelle::FeedbackKeys
