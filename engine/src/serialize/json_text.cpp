#include "engine/serialize/json_text.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

bool NumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One pass over the bytes before the parser sees them: the nesting depth, and numbers that no double holds
// (the parser would throw for those without saying where). Faults of syntax are left to the parser.
std::optional<JsonTextError> Prescan(std::string_view text, const JsonLimits& limits) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limits.maxDepth) {
        return JsonTextError{
            TextPosition(text, i) + ": nested more than " + std::to_string(limits.maxDepth) + " levels deep",
            i};
      }
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    } else if ((c >= '0' && c <= '9') || c == '-') {
      std::size_t end = i;
      while (end < text.size() && NumberChar(text[end])) ++end;
      std::string token(text.substr(i, end - i));
      double value = std::strtod(token.c_str(), nullptr);
      if (std::isinf(value)) {
        return JsonTextError{TextPosition(text, i) + ": the number " + token.substr(0, 40) +
                                 " is beyond the range of a double",
                             i};
      }
      i = end - 1;
    }
  }
  return std::nullopt;
}

// The parser's message without its "[json.exception.parse_error.101] parse error at " prefix.
std::string ParserMessage(const std::string& what) {
  std::string out = what;
  if (out.rfind("[json.exception.", 0) == 0) {
    if (auto close = out.find("] "); close != std::string::npos) out = out.substr(close + 2);
  }
  if (out.rfind("parse error at ", 0) == 0) out = out.substr(15);
  return out;
}

}  // namespace

std::string TextPosition(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, const JsonLimits& limits,
                                            JsonTextError* error) {
  auto refuse = [error](JsonTextError e) -> std::optional<nlohmann::json> {
    if (error) *error = std::move(e);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes) {
    return refuse({"the text has " + std::to_string(text.size()) + " bytes, more than " +
                       std::to_string(limits.maxBytes),
                   0});
  }
  if (auto fault = Prescan(text, limits)) return refuse(std::move(*fault));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    return refuse({ParserMessage(e.what()), e.byte > 0 ? e.byte - 1 : 0});
  } catch (const nlohmann::json::exception& e) {
    return refuse({ParserMessage(e.what()), 0});
  }
}

}  // namespace engine
