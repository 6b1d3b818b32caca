// The Windows side of file_error: the system's description of a Windows error code (GetLastError).
#include <windows.h>

#include <string>

#include "common/utf8.h"
#include "files/file_error.h"

namespace tessel {
namespace {

// Returns the system's one-line description of `error` in UTF-8, without its line break.
std::string error_description(DWORD error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence the
  // cast of a pointer to a pointer; LocalFree must release it once copied. On failure the length
  // is 0 and `text` stays null, which ends as "Unknown error". IGNORE_INSERTS leaves marks such as
  // %1 alone, since no arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string units(text, text + length);
  ::LocalFree(text);
  while (!units.empty() && (units.back() == u'\r' || units.back() == u'\n' || units.back() == u' ')) units.pop_back();
  return units.empty() ? "Unknown error" : lossy_utf8(units);
}

}  // namespace

Error file_error(const std::filesystem::path& path, int error) {
  // Code 2 (ERROR_FILE_NOT_FOUND) thus ends in "(os error 2)" and is of kind missing.
  return file_error(path, error_description(DWORD(error)) + " (os error " + std::to_string(error) + ")",
                    file_error_kind(error));
}

bool device_gone(int error) {
  return error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_NOT_READY || error == ERROR_DEV_NOT_EXIST ||
         error == ERROR_FILE_INVALID;
}

ErrorKind file_error_kind(int error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ErrorKind::missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return ErrorKind::permission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ErrorKind::disk_full;
    // The codes device_gone looks for land here too; only read_error turns them into card_removed,
    // so a failed write never blames the card.
    default:
      return ErrorKind::other;
  }
}

Error read_error(const std::filesystem::path& path, int error) {
  if (!device_gone(error)) return file_error(path, error);
  return Error(ErrorKind::card_removed, file_error(path, error) + std::string(kCardRemoved));
}

}  // namespace tessel
