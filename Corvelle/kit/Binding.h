#pragma once

#include <functional>

namespace corvelle {

// Read and write access to a value that the caller owns (a field of its state, or one field of Store.config).
// Controls read it on every paint and write through it; a caller that changes the value itself asks the
// control to refresh().
template <typename T> struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    // A binding to a variable that outlives the control.
    static Binding to(T& variable) {
        return {[&variable] { return variable; }, [&variable](const T& value) { variable = value; }};
    }
};

} // namespace corvelle
