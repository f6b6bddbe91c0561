#pragma once

#include "feedback/FeedbackCategory.h"
#include "foundation/Json.h"

#include <string_view>
#include <vector>

namespace corvelle {

// The two key forms of the feedback records: the local form of the archive names each member exactly as its
// field, and the reply form of the feedback service sends snake-case keys, read by removing each underscore
// and upper-casing the letter after it (so a key without underscores is taken unchanged).
enum class FeedbackKeyForm { local, reply };

namespace FeedbackKeys {

// Whether the key names the field in the given form.
bool names(std::string_view key, std::string_view field, FeedbackKeyForm form);

// The member of an object that names the field, none when there is none. Of several the last one counts.
const Json::Value* find(const Json::Value& object, std::string_view field, FeedbackKeyForm form);

template <class Reader>
auto required(const Json::Value& object, std::string_view field, FeedbackKeyForm form, const Reader& reader) {
    const Json::Value* member = find(object, field, form);
    if (!member) {
        Json::fail(field, "missing member");
    }
    return Json::read(reader, *member, field);
}

// A missing member and null are the same.
template <class Reader>
auto optional(const Json::Value& object, std::string_view field, FeedbackKeyForm form, const Reader& reader)
    -> std::optional<decltype(Json::read(reader, object, field))> {
    const Json::Value* member = find(object, field, form);
    if (!member || member->IsNull()) {
        return std::nullopt;
    }
    return Json::read(reader, *member, field);
}

// A reader of an array whose every element is a T in the form.
template <class T> auto listOf(FeedbackKeyForm form) {
    return [form](const Json::Value& value, std::string_view context) {
        std::vector<T> items;
        for (const Json::Value& element : Json::toArray(value, context)) {
            items.push_back(T::fromJson(element, form));
        }
        return items;
    };
}

// Writes the items, each in the local form.
template <class T> void writeList(Json::Writer& out, const std::vector<T>& items) {
    out.beginArray();
    for (const T& item : items) {
        item.toJson(out);
    }
    out.endArray();
}

// Only one of the three raw values, exactly.
FeedbackCategory category(const Json::Value& value, std::string_view context);

} // namespace FeedbackKeys
} // namespace corvelle
