#include "sdl_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace engine {

void* SdlLibrary::Open(const char* fileName, std::string& why) {
  static std::mutex mutex;
  static std::map<std::string, std::pair<void*, std::string>> opened;
  std::lock_guard lock(mutex);
  auto it = opened.find(fileName);
  if (it == opened.end()) {
    // A bare file name: only the system's library path is searched. The library stays for the whole run.
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    const char* error = library ? nullptr : dlerror();
    it = opened.emplace(fileName, std::make_pair(library, error ? error : "")).first;
  }
  why = it->second.second;
  return it->second.first;
}

void* SdlLibrary::Symbol(void* library, const char* name, std::string& why) {
  void* symbol = library ? dlsym(library, name) : nullptr;
  if (!symbol) why = std::string("no function ") + name + " in the library";
  return symbol;
}

}  // namespace engine
