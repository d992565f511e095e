#include "server/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string PrivateDatabasePath(std::string_view name) {
  namespace fs = std::filesystem;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::current_path();
  }
  fs::path dir = base / name;
  // A folder that cannot be made is reported by whoever opens the database there.
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  return (dir / "backend.sqlite").string();
}
