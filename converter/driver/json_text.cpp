// Writing JSON strings and objects, and a reader of JSON text for one line.
#include "driver/json_text.h"

#include <algorithm>
#include <charconv>

#include "common/utf8.h"

namespace tessel {

namespace {

// A protocol line nests an object in an array in an object; deeper text is not one of its lines.
constexpr int kMaxDepth = 8;

// The items have to be JSON already, as they are joined without escaping; no items give "[]".
std::string json_list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += items[i];
  }
  return out + "]";
}

// These are the four blanks JSON allows; isspace would also let through vertical tabs and form
// feeds.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads JSON text from the front of `rest`, which it consumes.
class JsonReader {
 public:
  // Keeps only a view, so the text has to outlive the reader.
  explicit JsonReader(std::string_view text) : rest_(text) {}

  std::optional<JsonValue> whole() {
    std::optional<JsonValue> value = read_value(0);
    skip_blanks();
    // Text left after the value makes the whole line invalid: "1 2" gives nothing, while trailing
    // blanks are fine.
    if (!rest_.empty()) return std::nullopt;
    return value;
  }

 private:
  // Picks the reader by the first character. On failure `rest_` stays partly consumed, so callers
  // give up instead of trying another reading.
  std::optional<JsonValue> read_value(int depth) {
    skip_blanks();
    // The outermost value has depth 0, and the limit bounds the recursion and so the stack. A
    // number inside eight arrays has depth 8 and is read; inside nine it is refused.
    if (rest_.empty() || depth > kMaxDepth) return std::nullopt;
    switch (rest_.front()) {
      case '{':
        return read_object(depth);
      case '[':
        return read_array(depth);
      case '"': {
        std::optional<std::string> text = read_string();
        if (!text) return std::nullopt;
        return JsonValue{.type = JsonValue::Type::string, .text = std::move(*text)};
      }
      case 't':
        return word("true") ? std::optional(JsonValue{.type = JsonValue::Type::flag, .flag = true}) : std::nullopt;
      case 'f':
        return word("false") ? std::optional(JsonValue{.type = JsonValue::Type::flag}) : std::nullopt;
      case 'n':
        return word("null") ? std::optional(JsonValue{}) : std::nullopt;
      default:
        // Stray characters end up here as well and are refused, since a number has to start with a
        // minus or a digit.
        return read_number();
    }
  }

  std::optional<JsonValue> read_object(int depth) {
    rest_.remove_prefix(1);
    JsonValue object{.type = JsonValue::Type::object};
    skip_blanks();
    // The empty object is settled before the loop, which demands a member each time round; that is
    // also why a comma before the closing brace fails.
    if (take('}')) return object;
    do {
      skip_blanks();
      // read_string drops its first character unseen, so the quote has to be checked here.
      std::optional<std::string> key = rest_.starts_with('"') ? read_string() : std::nullopt;
      skip_blanks();
      if (!key || !take(':')) return std::nullopt;
      std::optional<JsonValue> value = read_value(depth + 1);
      if (!value) return std::nullopt;
      // Key and value are added together, only after both were read, so `keys` and `items` stay
      // equally long and match by position. Repeated keys are all kept.
      object.keys.push_back(std::move(*key));
      object.items.push_back(std::move(*value));
      skip_blanks();
    } while (take(','));
    return take('}') ? std::optional(std::move(object)) : std::nullopt;
  }

  std::optional<JsonValue> read_array(int depth) {
    rest_.remove_prefix(1);
    JsonValue array{.type = JsonValue::Type::array};
    skip_blanks();
    if (take(']')) return array;
    do {
      std::optional<JsonValue> item = read_value(depth + 1);
      // After a comma this also refuses "]", so "[1,]" gives nothing.
      if (!item) return std::nullopt;
      array.items.push_back(std::move(*item));
      skip_blanks();
    } while (take(','));
    return take(']') ? std::optional(std::move(array)) : std::nullopt;
  }

  // Reads a string literal; \u escapes become UTF-8, a lone surrogate U+FFFD.
  std::optional<std::string> read_string() {
    rest_.remove_prefix(1);
    std::string text;
    std::u16string units;  // the \u escapes in a row, decoded together so pairs join
    while (!rest_.empty()) {
      const char c = rest_.front();
      rest_.remove_prefix(1);
      if (c != '\\' || !rest_.starts_with('u')) {
        text += lossy_utf8(units);
        units.clear();
      }
      if (c == '"') return text;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        text += c;
        continue;
      }
      if (rest_.empty()) return std::nullopt;
      const char escape = rest_.front();
      rest_.remove_prefix(1);
      if (escape == 'u') {
        std::uint16_t unit = 0;
        // The end pointer shows that all four characters were hex digits: "00e9" gives 0xE9, while
        // "00g9" stops at the g and is refused. Four digits fit 16 bits, so overflow cannot occur.
        if (rest_.size() < 4 || std::from_chars(rest_.data(), rest_.data() + 4, unit, 16).ptr != rest_.data() + 4)
          return std::nullopt;
        rest_.remove_prefix(4);
        units += char16_t(unit);
        continue;
      }
      // Pairs of the character after the backslash and what it stands for: n is at 10, its line
      // feed at 11. The test for an even position refuses a raw control character after a
      // backslash, which would be found in the second half of a pair.
      static constexpr std::string_view kEscapes = "\"\"\\\\//b\bf\fn\nr\rt\t";
      const std::size_t at = kEscapes.find(escape);
      if (at == std::string_view::npos || at % 2 != 0) return std::nullopt;
      text += kEscapes[at + 1];
    }
    return std::nullopt;
  }

  // Reads a number as JSON writes one; its text is kept as written.
  std::optional<JsonValue> read_number() {
    // `n` counts the characters accepted so far; nothing is consumed until the whole number has
    // matched.
    std::size_t n = 0;
    const auto digits = [&] {
      const std::size_t start = n;
      while (n < rest_.size() && rest_[n] >= '0' && rest_[n] <= '9') ++n;
      return n > start;
    };
    if (n < rest_.size() && rest_[n] == '-') ++n;
    // A leading 0 stands alone: "01" reads as 0 and leaves the 1, which the caller then refuses as
    // stray text.
    if (n < rest_.size() && rest_[n] == '0') {
      ++n;
    } else if (!digits()) {
      return std::nullopt;
    }
    // The comma operator steps over the point before asking for digits, so "1." fails.
    if (n < rest_.size() && rest_[n] == '.' && (++n, !digits())) return std::nullopt;
    if (n < rest_.size() && (rest_[n] == 'e' || rest_[n] == 'E')) {
      ++n;
      if (n < rest_.size() && (rest_[n] == '+' || rest_[n] == '-')) ++n;
      if (!digits()) return std::nullopt;
    }
    JsonValue number{.type = JsonValue::Type::number, .text = std::string(rest_.substr(0, n))};
    rest_.remove_prefix(n);
    return number;
  }

  bool word(std::string_view expected) {
    // Only the front is compared; "trueish" passes here and fails on the "ish" left over.
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }

  bool take(char c) {
    if (!rest_.starts_with(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  void skip_blanks() {
    while (!rest_.empty() && is_blank(rest_.front())) rest_.remove_prefix(1);
  }

  std::string_view rest_;
};

// Returns the number `value` holds when it is a whole one that fits `Number`; nothing for a
// missing value, another type, a fraction or one out of range.
template <typename Number>
std::optional<Number> whole_number(const JsonValue* value) {
  if (value == nullptr || value->type != JsonValue::Type::number) return std::nullopt;
  const std::string& text = value->text;
  Number number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A fraction or exponent stops from_chars early, so "1.5" gives nothing, and neither does "1e3"
  // although its value is whole. A minus sign fails for an unsigned `Number`.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

std::string json_string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Every line must be UTF-8, and texts from preset.xml can carry broken sequences.
  const std::string valid = lossy_utf8(text);
  std::string out = "\"";
  for (char c : valid) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

JsonObject& JsonObject::text(std::string_view key, std::string_view value) {
  // Members hold the key as given and the value as finished JSON; the key is escaped only in
  // json(). A repeated key is added again, not replaced.
  members_.emplace_back(key, json_string(value));
  return *this;
}

JsonObject& JsonObject::count(std::string_view key, std::uint64_t value) {
  members_.emplace_back(key, std::to_string(value));
  return *this;
}

JsonObject& JsonObject::integer(std::string_view key, std::int64_t value) {
  members_.emplace_back(key, std::to_string(value));
  return *this;
}

JsonObject& JsonObject::flag(std::string_view key, bool value) {
  members_.emplace_back(key, value ? "true" : "false");
  return *this;
}

JsonObject& JsonObject::texts(std::string_view key, const std::vector<std::string>& values) {
  std::vector<std::string> items;
  for (const std::string& value : values) items.push_back(json_string(value));
  members_.emplace_back(key, json_list(items));
  return *this;
}

JsonObject& JsonObject::objects(std::string_view key, const std::vector<JsonObject>& values) {
  std::vector<std::string> items;
  // The nested objects are written out now, so later changes to them do not show in this one.
  for (const JsonObject& value : values) items.push_back(value.json());
  members_.emplace_back(key, json_list(items));
  return *this;
}

std::string JsonObject::json() const {
  // Sorting a copy keeps this const and the order of adding intact. The sort is stable, so
  // repeated keys keep that order, and the last one added is the one JsonValue::member finds when
  // the text is read back.
  std::vector<std::pair<std::string, std::string>> sorted = members_;
  std::ranges::stable_sort(sorted, {}, &std::pair<std::string, std::string>::first);
  std::string out = "{";
  for (const auto& [key, value] : sorted) {
    if (out.size() > 1) out += ',';
    out += json_string(key) + ':' + value;
  }
  return out + "}";
}

const JsonValue* JsonValue::member(std::string_view key) const {
  if (type != Type::object) return nullptr;
  // Searching from the back makes the last of repeated keys win. The pointer leads into `items`,
  // so it holds only while this value lives and its items stay unchanged.
  for (std::size_t i = keys.size(); i-- > 0;)
    if (keys[i] == key) return &items[i];
  return nullptr;
}

std::optional<std::string> JsonValue::string_member(std::string_view key) const {
  const JsonValue* value = member(key);
  // The type has to be checked because numbers keep their text too: without it, 5 would pass as
  // the string "5".
  if (value == nullptr || value->type != Type::string) return std::nullopt;
  return value->text;
}

std::optional<bool> JsonValue::flag_member(std::string_view key) const {
  const JsonValue* value = member(key);
  // An absent key gives nothing rather than false, so callers can tell the two apart.
  if (value == nullptr || value->type != Type::flag) return std::nullopt;
  return value->flag;
}

std::optional<std::uint64_t> JsonValue::count_member(std::string_view key) const {
  // whole_number takes the null pointer of an absent key, so that needs no check here; -1 gives
  // nothing, unlike in integer_member.
  return whole_number<std::uint64_t>(member(key));
}

std::optional<std::int64_t> JsonValue::integer_member(std::string_view key) const {
  return whole_number<std::int64_t>(member(key));
}

std::optional<JsonValue> read_json(std::string_view text) { return JsonReader(text).whole(); }

}  // namespace tessel
