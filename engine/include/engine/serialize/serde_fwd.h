// Enough to declare how a field kind is read and copied (a Serde specialisation) without the JSON reader:
// headers of field types include this, the files that register fields include serialize.h.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;
class ReadContext;
class CopyContext;

/// Reads one field kind from JSON and copies it; specialised per kind in serialize.h and beside field types.
template <class T, class = void>
struct Serde;

}  // namespace engine
