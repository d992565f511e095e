#include "online/unreadable_value_keeper.h"

#include <utility>

#include "engine/base/log.h"
#include "server/text_rules.h"

namespace {

void Send(const std::string& key, std::string text, DataPermission permission) {
  BackendClient::Get().UpdateUserData({{key, std::move(text)}}, permission, nullptr, nullptr);
}

}  // namespace

std::string UnreadableValueKeeper::CopyText(const std::string& storedText) {
  if (server::text::DecodeUtf8(storedText)) return storedText;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex = "hex:";
  hex.reserve(4 + storedText.size() * 2);
  for (unsigned char c : storedText) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

void UnreadableValueKeeper::Keep(const std::string& key, std::string storedText) {
  Entry& entry = (*entries_)[key];
  // The copy under way is of the text the backend held when it began; a later reading changes nothing.
  if (!entry.copying) entry.original = std::move(storedText);
}

void UnreadableValueKeeper::Write(const std::string& key, std::string text, DataPermission permission) {
  auto it = entries_->find(key);
  if (it == entries_->end()) {
    // Fire-and-forget: a lost write is caught up by the next write of the same key, which carries it whole.
    Send(key, std::move(text), permission);
    return;
  }
  // Each write replaces the whole value, so only the latest one needs to wait.
  it->second.held = Entry::Held{std::move(text), permission};
  if (!it->second.copying) Copy(entries_, key);
}

void UnreadableValueKeeper::Copy(const std::shared_ptr<Entries>& entries, const std::string& key) {
  Entry& entry = entries->at(key);
  entry.copying = true;
  const std::string copyKey = key + kSuffix;
  const std::string copy = CopyText(entry.original);
  const bool asHex = copy != entry.original;
  BackendClient::Get().UpdateUserData(
      {{copyKey, copy}}, DataPermission::Private,
      [entries, key, copyKey, asHex](const int64_t&) {
        auto found = entries->find(key);
        if (found == entries->end()) return;
        std::optional<Entry::Held> held = std::move(found->second.held);
        entries->erase(found);
        engine::Log::Warning("stored \"" + key + "\" could not be read whole; its text is kept under \"" +
                             copyKey + "\"" + (asHex ? " in hexadecimal, as it is not valid UTF-8" : ""));
        if (held) Send(key, std::move(held->text), held->permission);
      },
      [entries, key, copyKey](const BackendError& error) {
        auto found = entries->find(key);
        if (found == entries->end()) return;
        found->second.copying = false;
        engine::Log::Error("stored \"" + key + "\" could not be kept under \"" + copyKey + "\" (" +
                           error.ErrorReport() + "); it is not written over");
      });
}
