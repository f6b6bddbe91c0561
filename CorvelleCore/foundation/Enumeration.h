#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvelle {

// A row of an enumeration's table: the case and its raw value.
template <typename Value, typename Raw = QStringView> struct EnumerationCase {
    Value value;
    Raw rawValue;
};

// A row of an enumeration's table whose cases are shown with a title.
template <typename Value, typename Raw = QStringView> struct TitledEnumerationCase {
    Value value;
    Raw rawValue;
    QStringView title;
};

// The shared part of the wrappers around a plain enumeration. Derived declares `enum Value : std::uint8_t`
// and, where its cases have attributes, `static constexpr std::array table`: one row per case in the
// enumeration's order, each with `value`, and with `rawValue` (text or an integer) and `title` where the
// cases have them. The table gives allCases(), rawValue(), fromRawValue() and title(); rows with other
// attributes are Derived's own type, read through row(). Text raw values compare exactly, case-sensitive.
//
// Derived is incomplete where this base is named, so everything that reads Derived's enumeration or table is
// a template or has a deduced type, resolved where it is used. Clang looks at no deduced conversion in a
// switch or a comparison: the comparisons are this base's own, and a switch is on `Derived::Value(x)`.
template <typename Derived> class Enumeration {
public:
    template <typename D = Derived> constexpr Enumeration(typename D::Value value) : value_(value) {
        static_assert(std::same_as<std::underlying_type_t<typename D::Value>, std::uint8_t>);
    }
    constexpr operator auto() const { return static_cast<typename Derived::Value>(value_); }

    friend constexpr bool operator==(const Enumeration&, const Enumeration&) = default;
    // Both orders spelled out: clang 14 finds the reversed one ambiguous with the first.
    template <typename D = Derived>
    friend constexpr bool operator==(const Enumeration& a, typename D::Value b) {
        return a.value_ == b;
    }
    template <typename D = Derived>
    friend constexpr bool operator==(typename D::Value a, const Enumeration& b) {
        return a == b.value_;
    }

    static constexpr auto allCases() { return casesAt(std::make_index_sequence<checkedTable().size()>()); }

    // Integral raw values are compared as 64-bit numbers, so a large number is refused rather than wrapped.
    static std::optional<Derived> fromRawValue(const auto& raw) {
        using Raw = decltype(Derived::table[0].rawValue);
        using Key = std::conditional_t<std::integral<Raw>, qint64, QStringView>;
        const Key key = raw;
        return firstWhere([key](const auto& entry) { return entry.rawValue == key; });
    }

    constexpr auto rawValue() const {
        if constexpr (std::integral<decltype(Derived::table[0].rawValue)>) {
            return row().rawValue;
        } else {
            return row().rawValue.toString();
        }
    }
    constexpr auto id() const { return rawValue(); }

    QString title() const { return row().title.toString(); }

protected:
    constexpr const auto& row() const { return checkedTable()[value_]; }

    // The case of the first row that matches.
    static std::optional<Derived> firstWhere(const auto& matches) {
        for (const auto& entry : checkedTable()) {
            if (matches(entry)) {
                return Derived(entry.value);
            }
        }
        return std::nullopt;
    }

private:
    static constexpr bool listsEachCaseInOrder() {
        for (std::size_t index = 0; index < Derived::table.size(); ++index) {
            if (static_cast<std::size_t>(Derived::table[index].value) != index) {
                return false;
            }
        }
        return true;
    }

    static constexpr const auto& checkedTable() {
        static_assert(listsEachCaseInOrder(), "an enumeration's table lists each case once, in its order");
        return Derived::table;
    }

    template <std::size_t... Index>
    static constexpr std::array<Derived, sizeof...(Index)> casesAt(std::index_sequence<Index...>) {
        return {Derived(checkedTable()[Index].value)...};
    }

    std::uint8_t value_;
};

} // namespace corvelle
