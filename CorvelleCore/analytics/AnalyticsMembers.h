#pragma once

#include "analytics/AnalyticsKeyForm.h"
#include "foundation/Json.h"

#include <QString>

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

// The one reader and writer of the analytics documents. Each type lists its members once, as a function
// `members(self, visit)` that calls `visit(key, self.field)` for every field; the same list then writes and
// reads the type in either key form. Only the analytics sources include this header.
namespace corvelle::AnalyticsMembers {

// A member's key in the file form and in the wire form.
struct Key {
    // A key spelled the same in both forms.
    constexpr Key(std::string_view both) : file(both), wire(both) {}
    constexpr Key(std::string_view fileKey, std::string_view wireKey) : file(fileKey), wire(wireKey) {}

    constexpr std::string_view in(AnalyticsKeyForm form) const {
        return form == AnalyticsKeyForm::file ? file : wire;
    }

    std::string_view file;
    std::string_view wire;
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T> void writeValue(Json::Writer& out, const T& value, AnalyticsKeyForm form) {
    if constexpr (std::same_as<T, bool>) {
        out.boolean(value);
    } else if constexpr (std::same_as<T, std::int64_t>) {
        out.integer(value);
    } else if constexpr (std::same_as<T, QString>) {
        out.string(value);
    } else if constexpr (IsVector<T>::value) {
        out.beginArray();
        for (const auto& element : value) {
            writeValue(out, element, form);
        }
        out.endArray();
    } else {
        value.toJson(out, form);
    }
}

template <class T> T readValue(const Json::Value& value, std::string_view context, AnalyticsKeyForm form) {
    if constexpr (std::same_as<T, bool>) {
        return Json::toBool(value, context);
    } else if constexpr (std::same_as<T, std::int64_t>) {
        return Json::toInteger<std::int64_t>(value, context);
    } else if constexpr (std::same_as<T, QString>) {
        return Json::toString(value, context);
    } else if constexpr (IsVector<T>::value) {
        T elements;
        for (const Json::Value& element : Json::toArray(value, context)) {
            elements.push_back(readValue<typename T::value_type>(element, context, form));
        }
        return elements;
    } else {
        return T::fromJson(value, form);
    }
}

// Writes one object with a member per visited field, in ascending order of the keys as the writer wants
// them; an optional field without a value is left out.
template <class Self, class Members>
void write(const Self& self, Json::Writer& out, AnalyticsKeyForm form, const Members& members) {
    struct Member {
        std::string_view key;
        const void* value;
        void (*write)(Json::Writer&, const void*, AnalyticsKeyForm);
    };
    // More than any record has.
    std::array<Member, 16> list;
    std::size_t count = 0;
    auto add = [&]<class T>(std::string_view key, const T& value) {
        Q_ASSERT(count < list.size());
        list[count++] = {key, &value, [](Json::Writer& to, const void* erased, AnalyticsKeyForm in) {
                             writeValue(to, *static_cast<const T*>(erased), in);
                         }};
    };
    members(self, [&]<class T>(Key key, const T& field) {
        if constexpr (IsOptional<T>::value) {
            if (field) {
                add(key.in(form), *field);
            }
        } else {
            add(key.in(form), field);
        }
    });
    std::sort(list.begin(), list.begin() + count,
              [](const Member& left, const Member& right) { return left.key < right.key; });
    out.beginObject();
    for (std::size_t index = 0; index < count; ++index) {
        out.key(list[index].key);
        list[index].write(out, list[index].value, form);
    }
    out.endObject();
}

// Reads an object with the visited fields: each is required, with its exact JSON type, except an optional
// field, which may be missing or null. Members that no field names are ignored.
template <class Self, class Members>
Self read(const Json::Value& value, std::string_view context, AnalyticsKeyForm form, const Members& members) {
    const Json::Value& object = Json::toObject(value, context);
    Self self;
    members(self, [&]<class T>(Key key, T& field) {
        if constexpr (IsOptional<T>::value) {
            field = Json::optional(object, key.in(form),
                                   [form](const Json::Value& member, std::string_view name) {
                                       return readValue<typename T::value_type>(member, name, form);
                                   });
        } else {
            field = Json::required(object, key.in(form),
                                   [form](const Json::Value& member, std::string_view name) {
                                       return readValue<T>(member, name, form);
                                   });
        }
    });
    return self;
}

} // namespace corvelle::AnalyticsMembers
