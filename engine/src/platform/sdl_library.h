// The SDL libraries needed only now and then (sound, the font, image files), opened when first used rather
// than at program start: each brings libraries of its own (codecs, font shaping, image formats), whose
// loading and linking would otherwise fall on every start, headless ones too.
#pragma once

#include <string>

namespace engine {

class SdlLibrary {
 public:
  /// Opens the library of that file name from the system's library path, once, from any thread; nullptr
  /// when it cannot be, the cause in why.
  static void* Open(const char* fileName, std::string& why);
  /// The function of that name in an opened library; false, the cause in why, when it lacks it.
  template <class F>
  static bool Find(void* library, const char* name, F*& out, std::string& why) {
    out = reinterpret_cast<F*>(Symbol(library, name, why));
    return out != nullptr;
  }

 private:
  static void* Symbol(void* library, const char* name, std::string& why);
};

}  // namespace engine
