// UnreadableValueKeeper: the stored texts that could not be read whole, each copied once under its key with
// ".unreadable" appended before the first write of that key replaces it, so that no stored value is lost.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "online/backend_client.h"

class UnreadableValueKeeper {
 public:
  static constexpr const char* kSuffix = ".unreadable";

  /// Remembers the stored text of a key that could not be read whole; the next write of the key copies it
  /// first.
  void Keep(const std::string& key, std::string storedText);
  /// Writes the text under the key, fire-and-forget. A key whose stored text is kept is first copied
  /// (private) and written once the copy is stored; while the copy is under way only the latest text waits,
  /// and a copy that fails holds the write back until the next write of the key tries again.
  void Write(const std::string& key, std::string text, DataPermission permission);

  /// The copy's text: the stored text itself, or, when it is not valid UTF-8 (which the backend refuses), its
  /// bytes in hexadecimal after "hex:".
  static std::string CopyText(const std::string& storedText);

 private:
  struct Entry {
    std::string original;
    bool copying = false;
    struct Held {
      std::string text;
      DataPermission permission;
    };
    std::optional<Held> held;
  };
  using Entries = std::map<std::string, Entry>;

  static void Copy(const std::shared_ptr<Entries>& entries, const std::string& key);

  // Shared with the callbacks, so that a copy's answer finds its entry whatever happens to the keeper.
  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};
