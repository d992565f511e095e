// Runs one call of game code, turning an escaping failure into one error line.
#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/base/log.h"

namespace engine {

std::string TypeName(const std::type_info& type);

/// `what` names the call in the error line: a text, or a function making it (built only on failure, since
/// hot paths such as every component's Update go through here).
template <class What, class F>
bool Guarded(const What& what, F&& f) {
  auto describe = [&]() -> std::string {
    if constexpr (std::is_invocable_v<const What&>) {
      return what();
    } else {
      return std::string(what);
    }
  };
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(describe() + " failed: " + e.what());
  } catch (...) {
    Log::Error(describe() + " failed: unknown error");
  }
  return false;
}

}  // namespace engine
