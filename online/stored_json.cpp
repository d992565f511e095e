#include "online/stored_json.h"

namespace {

using Json = nlohmann::json;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string EndsEarly() {
  return "it ends before its closing bracket";
}

std::string Unexpected(size_t at) {
  return "it breaks off at byte " + std::to_string(at);
}

// Walks the text without building values: only strings and brackets matter for finding where a value ends.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  size_t Pos() const { return pos_; }
  void Next() { ++pos_; }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
  }
  std::string_view Since(size_t start) const { return text_.substr(start, pos_ - start); }

  // Past the string that opens at the current quotation mark; false when the text ends inside it.
  bool SkipString() {
    for (size_t i = pos_ + 1; i < text_.size(); ++i) {
      if (text_[i] == '\\') {
        ++i;
      } else if (text_[i] == '"') {
        pos_ = i + 1;
        return true;
      }
    }
    pos_ = text_.size();
    return false;
  }

  // Past the value that starts here; false when the text ends before the value is known to be whole.
  bool SkipValue() {
    const char first = text_[pos_];
    if (first == '"') return SkipString();
    if (first == '{' || first == '[') {
      // Brackets are only counted; the parser of the value judges whether they match.
      size_t depth = 0;
      while (!AtEnd()) {
        const char c = text_[pos_];
        if (c == '"') {
          if (!SkipString()) return false;
          continue;
        }
        ++pos_;
        if (c == '{' || c == '[') {
          ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
          return true;
        }
      }
      return false;
    }
    // A number or a literal runs to the next delimiter; one that runs into the end of the text may have
    // lost digits there.
    while (!AtEnd() && !IsSpace(text_[pos_]) && text_[pos_] != ',' && text_[pos_] != '}' &&
           text_[pos_] != ']')
      ++pos_;
    return !AtEnd();
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

void StoredJson::Problems::Add(const std::string& problem) {
  // A text of thousands of bad elements still gives a line that can be read.
  if (++count_ <= kNamed) named_ += (count_ == 1 ? "" : "; ") + problem;
}

std::string StoredJson::Problems::Text() const {
  if (count_ <= kNamed) return named_;
  return named_ + "; and " + std::to_string(count_ - kNamed) + " more";
}

bool StoredJson::Reading::Intact() const {
  if (shape == Shape::Unreadable || !damage.empty()) return false;
  for (const Part& part : parts) {
    if (!part.value) return false;
  }
  return true;
}

std::optional<nlohmann::json> StoredJson::ParseValue(std::string_view text, std::string* why) {
  std::string reason;
  try {
    return Json::parse(text);
  } catch (const Json::out_of_range&) {
    reason = "a number beyond the range of a double";
  } catch (const Json::parse_error& e) {
    reason = std::string_view(e.what()).find("UTF-8") != std::string_view::npos
                 ? "text that is not valid UTF-8"
                 : "not a JSON value";
  } catch (const Json::exception&) {
    reason = "not a JSON value";
  }
  if (why) *why = std::move(reason);
  return std::nullopt;
}

StoredJson::Reading StoredJson::Read(std::string_view text) {
  Reading reading;
  Scanner s(text);
  s.SkipSpace();
  if (s.AtEnd() || (s.Peek() != '{' && s.Peek() != '[')) {
    std::string why;
    if (std::optional<Json> whole = ParseValue(text, &why)) {
      reading.shape = Shape::Other;
      reading.whole = std::move(*whole);
    } else {
      reading.damage = s.AtEnd() ? "it is empty" : why;
    }
    return reading;
  }
  const bool object = s.Peek() == '{';
  const char close = object ? '}' : ']';
  reading.shape = object ? Shape::Object : Shape::Array;
  s.Next();
  s.SkipSpace();
  bool closed = false;
  if (!s.AtEnd() && s.Peek() == close) {
    s.Next();
    closed = true;
  }
  while (!closed) {
    if (s.AtEnd()) {
      reading.damage = EndsEarly();
      break;
    }
    Part part;
    if (object) {
      if (s.Peek() != '"') {
        reading.damage = Unexpected(s.Pos());
        break;
      }
      const size_t nameStart = s.Pos();
      if (!s.SkipString()) {
        reading.damage = EndsEarly();
        break;
      }
      std::optional<Json> name = ParseValue(s.Since(nameStart));
      if (name && name->is_string()) {
        part.name = name->get<std::string>();
      } else {
        part.why = "its name cannot be read";
      }
      s.SkipSpace();
      if (s.AtEnd() || s.Peek() != ':') {
        if (s.AtEnd()) {
          part.why = "the text ends before its value";
          reading.parts.push_back(std::move(part));
        }
        reading.damage = s.AtEnd() ? EndsEarly() : Unexpected(s.Pos());
        break;
      }
      s.Next();
      s.SkipSpace();
      if (s.AtEnd()) {
        part.why = "the text ends before its value";
        reading.parts.push_back(std::move(part));
        reading.damage = EndsEarly();
        break;
      }
    }
    const size_t valueStart = s.Pos();
    if (!s.SkipValue()) {
      part.why = "the text ends inside it";
      reading.parts.push_back(std::move(part));
      reading.damage = EndsEarly();
      break;
    }
    if (part.why.empty()) part.value = ParseValue(s.Since(valueStart), &part.why);
    reading.parts.push_back(std::move(part));
    s.SkipSpace();
    if (s.AtEnd()) {
      reading.damage = EndsEarly();
      break;
    }
    if (s.Peek() == close) {
      s.Next();
      closed = true;
    } else if (s.Peek() == ',') {
      s.Next();
      s.SkipSpace();
    } else {
      reading.damage = Unexpected(s.Pos());
      break;
    }
  }
  if (closed) {
    s.SkipSpace();
    if (!s.AtEnd()) reading.damage = "more text follows its end, at byte " + std::to_string(s.Pos());
  }
  return reading;
}
