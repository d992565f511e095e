// StoredJson: reads a stored JSON object or array part by part, so that one damaged member or element (a
// wrong type, a number beyond the double range, broken UTF-8, a cut-off end) costs only itself.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StoredJson {
 public:
  /// One member of an object (with its name) or one element of an array (name empty).
  struct Part {
    std::string name;
    /// The value; none when it cannot be read, and then why says so.
    std::optional<nlohmann::json> value;
    std::string why;
  };
  enum class Shape {
    Object,
    Array,
    /// Some other JSON value, in whole.
    Other,
    /// No JSON value at all.
    Unreadable,
  };
  struct Reading {
    Shape shape = Shape::Unreadable;
    /// The members or elements in text order (Object and Array only).
    std::vector<Part> parts;
    /// The value of an Other text.
    nlohmann::json whole;
    /// What is wrong with the text around its parts ("it ends early at byte 40"); empty when nothing is.
    std::string damage;
    /// True when the text was read in whole: no damage and every part has a value.
    bool Intact() const;
  };

  /// Reads the text. Members and elements are found even when later ones are damaged or missing; a value
  /// that ends at the end of the text, where the closing bracket is missing, may have been cut short and is
  /// not used.
  static Reading Read(std::string_view text);

  /// Parses one whole JSON value; none (and why) for anything the library refuses, never an exception.
  static std::optional<nlohmann::json> ParseValue(std::string_view text, std::string* why = nullptr);
};
