#pragma once

#include "hyperkey/HyperKeySource.h"
#include "keys/KeyChord.h"

#include <ostream>

// Readable keys in gtest failure messages; found by argument-dependent lookup.
namespace corvelle {

inline void PrintTo(const KeyChord& chord, std::ostream* os) {
    *os << "{modifiers " << int(chord.modifiers.rawValue);
    if (chord.key) {
        *os << ", key " << chord.key->code << " \"" << chord.key->label.toStdString() << "\"";
    }
    *os << "}";
}

inline void PrintTo(const HyperKeySource& source, std::ostream* os) {
    *os << "{" << source.code << " \"" << source.label.toStdString() << "\"}";
}

} // namespace corvelle
