// The settings: settings.json under the content root, with overrides from the command line and
// the environment (CV_SETTING_window_title for "window.title").
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

using Json = nlohmann::json;

/// The settings of content/settings.json, with overrides from the command line and the environment.
class Settings {
 public:
  /// The whole settings document of the running content root.
  static const Json& All();
  /// A string at a dotted path ("window.title"), or the fallback.
  static std::string String(const std::string& path, const std::string& fallback = "");
  /// The address of the content named under "addresses", or the name itself.
  static std::string Address(const std::string& name);
  /// Overrides one string setting for this run.
  static void Override(const std::string& path, const std::string& value);
  /// Forgets what was read (tests switch content roots).
  static void Reset();
};

}  // namespace engine
