// Runs one call of game code, turning an escaping failure into one error line.
#pragma once

#include <exception>
#include <string>
#include <typeinfo>

#include "engine/log.h"

namespace engine {

std::string TypeName(const std::type_info& type);

template <class F>
bool Guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " failed: unknown error");
  }
  return false;
}

}  // namespace engine
