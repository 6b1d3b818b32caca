// Errors are values: every fallible operation returns its value or an Error, one line of text
// with the kind of failure it is, set where the failure happens.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// What kind of failure an error is, for callers that act on it or explain it in their own words.
enum class ErrorKind {
  other,
  unreadable_preset,  // preset.xml is not well-formed XML (Error::offset says where, when known)
  empty_preset,       // preset.xml holds no element at all
  no_session,         // preset.xml has no <session>
  missing,            // a file or folder that is not there
  permission,         // the system refused access
  disk_full,          // no space left where the converter writes
  card_removed,       // the device holding the file went away
};

// One line of error text and its kind. It is the text itself (a std::string), so code that only
// passes, prints or compares the text treats it as text; text alone makes an error of kind other.
class Error : public std::string {
 public:
  Error() = default;
  Error(std::string text) : std::string(std::move(text)) {}
  Error(const char* text) : std::string(text) {}
  Error(ErrorKind kind, std::string text, std::optional<std::uint64_t> offset = std::nullopt)
      : std::string(std::move(text)), kind_(kind), offset_(offset) {}

  ErrorKind kind() const { return kind_; }
  // The byte of the file where reading stopped, for an unreadable file that says.
  std::optional<std::uint64_t> offset() const { return offset_; }
  const std::string& text() const { return *this; }

 private:
  ErrorKind kind_ = ErrorKind::other;
  std::optional<std::uint64_t> offset_;
};

template <typename T>
using Result = std::expected<T, Error>;

// Returns an error Result holding `error` (text alone is of kind other).
inline std::unexpected<Error> fail(Error error) { return std::unexpected(std::move(error)); }
inline std::unexpected<Error> fail(ErrorKind kind, std::string text) {
  return std::unexpected(Error(kind, std::move(text)));
}

// Returns `error` with `context` put before its text, of the same kind.
inline Error with_context(std::string_view context, Error error) {
  error.insert(0, context);
  return error;
}

}  // namespace tessel
