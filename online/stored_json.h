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

  /// What a reader made of a stored text: the value (none when nothing of it could be used) and whether the
  /// text was read in whole; a text that was not must be kept before it is written over.
  template <class T>
  struct Salvaged {
    std::optional<T> value;
    bool intact = true;
  };

  /// The problems a reader found, for its one error line: the first few in full, then how many more.
  class Problems {
   public:
    void Add(const std::string& problem);
    bool Empty() const { return count_ == 0; }
    std::string Text() const;

   private:
    static constexpr size_t kNamed = 5;
    std::string named_;
    size_t count_ = 0;
  };

  /// Reads the text. Members and elements are found even when later ones are damaged or missing; a value
  /// that ends at the end of the text, where the closing bracket is missing, may have been cut short and is
  /// not used.
  static Reading Read(std::string_view text);

  /// Parses one whole JSON value; none (and why) for anything the library refuses, never an exception.
  static std::optional<nlohmann::json> ParseValue(std::string_view text, std::string* why = nullptr);
};
