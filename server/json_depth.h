// How deeply a JSON document nests; nlohmann copies and writes documents recursively, so depth is checked
// first.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace server {

/// True when arrays and objects nest more than limit levels (a lone object is one level); walks without
/// recursion so a hostile document cannot exhaust the stack.
bool NestedDeeperThan(const nlohmann::json& root, std::size_t limit);

}  // namespace server

namespace server {

/// The same test on JSON text before it is parsed, so a hostile document is refused before any of it is
/// built; brackets inside strings do not count.
bool TextNestsDeeperThan(std::string_view text, std::size_t limit);

}  // namespace server
