// JSON text as the app-mode lines use it: strings with the converter's escapes, compact objects
// with their keys in byte order, and reading one line back into values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel {

// Returns `text` as a JSON string literal with the converter's escapes; invalid UTF-8
// sequences become U+FFFD.
std::string json_string(std::string_view text);

// A compact JSON object being written: members in any order, written with their keys in
// ascending byte order.
class JsonObject {
 public:
  JsonObject& text(std::string_view key, std::string_view value);
  JsonObject& count(std::string_view key, std::uint64_t value);
  JsonObject& integer(std::string_view key, std::int64_t value);
  JsonObject& flag(std::string_view key, bool value);
  JsonObject& texts(std::string_view key, const std::vector<std::string>& values);
  JsonObject& objects(std::string_view key, const std::vector<JsonObject>& values);

  // Returns the object as JSON text, without a line feed.
  std::string json() const;

 private:
  std::vector<std::pair<std::string, std::string>> members_;  // key, the value as JSON text
};

// One JSON value read from text.
struct JsonValue {
  enum class Type { null, flag, number, string, array, object };
  Type type = Type::null;
  bool flag = false;
  std::string text;               // a string's text (UTF-8), or a number as written
  std::vector<JsonValue> items;   // an array's items, or an object's values
  std::vector<std::string> keys;  // an object's keys, one per value

  // Returns the value of `key` in an object (the last one when it repeats), or nothing.
  const JsonValue* member(std::string_view key) const;
  // Each returns the member `key` when it is of that type, otherwise nothing.
  std::optional<std::string> string_member(std::string_view key) const;
  std::optional<bool> flag_member(std::string_view key) const;
  // A count: a number written as decimal digits only that fits 64 bits.
  std::optional<std::uint64_t> count_member(std::string_view key) const;
  // An integer: a count, or one with a minus sign, that fits 64 bits.
  std::optional<std::int64_t> integer_member(std::string_view key) const;
};

// Returns the one JSON value `text` holds (white space around it allowed), or nothing for text
// that is not JSON or nests deeper than a line of the protocol may.
std::optional<JsonValue> read_json(std::string_view text);

}  // namespace tessel
