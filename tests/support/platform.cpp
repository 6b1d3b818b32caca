// The operating system's error texts and path forms as the tests expect them.
#include "support/platform.h"

#include <algorithm>
#include <cerrno>

#include "files/file_error.h"

namespace tessel::testing {

// Picks the error code or path spelling of the platform at hand, with file_error() wording the
// errors.
std::string os_error(const std::filesystem::path& path, [[maybe_unused]] int posix,
                     [[maybe_unused]] unsigned long windows) {
  return file_error(path, kWindows ? int(windows) : posix);
}

std::string not_found_error(const std::filesystem::path& path) {
  // A bare name has an empty parent, meaning the current folder, which counts as existing. For
  // a/b.wav the Windows code is 2 when a exists and 3 when it does not.
  const bool folder_exists = path.parent_path().empty() || std::filesystem::exists(path.parent_path());
  return os_error(path, ENOENT, folder_exists ? 2 : 3);  // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND
}

std::string shown(std::string_view posix_path) {
  std::string text(posix_path);
  if (kWindows) std::ranges::replace(text, '/', '\\');
  return text;
}

std::filesystem::path path_with_invalid_unit(std::string_view before, std::string_view after) {
  using Native = std::filesystem::path::string_type;
  // Each byte becomes one code unit, so on Windows only ASCII text comes through unchanged.
  Native text(before.begin(), before.end());
#ifdef _WIN32
  text += wchar_t(0xD800);
#else
  text += '\xFF';
#endif
  text.append(after.begin(), after.end());
  return text;
}

}  // namespace tessel::testing
