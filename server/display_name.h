// DisplayName: the rules of the names every player sees on the leaderboard, for all of Unicode. A name is
// kept as typed (white space around it trimmed); two names are the same name when their keys are equal: NFKC
// with case folding, then the confusable skeleton, so look-alikes (ä and Ä, full-width letters, composed and
// decomposed accents, Cyrillic Р and Latin P) cannot pass for two different players.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

class DisplayName {
 public:
  /// The name as stored, or why it is refused.
  struct Checked {
    std::string name;
    std::string key;
    std::optional<std::string> problem;
  };

  /// Trims white space around the name and checks it: valid UTF-8, minLength to maxLength characters, at
  /// least one visible character, no control, format or direction-override character.
  static Checked Check(std::string_view text, std::size_t minLength, std::size_t maxLength);
  /// The comparison key of any text (names stored before these rules included); empty when the text has no
  /// visible character or is not valid UTF-8.
  static std::string Key(std::string_view text);
};

}  // namespace server
