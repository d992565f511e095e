/*
 * Walks a JSON tree with an explicit stack of containers and their levels, stopping at the first
 * container past the limit.
 */
#include "server/json_depth.h"

#include <utility>
#include <vector>

namespace server {

bool NestedDeeperThan(const nlohmann::json& root, std::size_t limit) {
  if (!root.is_structured()) return false;
  std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&root, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > limit) return true;
    for (const nlohmann::json& child : *node) {
      // Scalars add no level: {"a":[1]} reaches level 2.
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
    }
  }
  return false;
}

}  // namespace server
