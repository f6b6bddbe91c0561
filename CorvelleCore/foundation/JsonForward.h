#pragma once

#include <rapidjson/fwd.h>

// The JSON names a type's header needs for its toJson and fromJson; foundation/Json.h has the rest.
namespace corvelle::Json {

// A value of a parsed document. An integral number written without fraction or exponent is kept exactly as
// a 64-bit integer; every other number is the nearest double.
using Value = rapidjson::Value;
class Writer;

} // namespace corvelle::Json
