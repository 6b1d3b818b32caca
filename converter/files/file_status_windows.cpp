// The Windows side of file status: what a handle tells, as FileStatus, and checked wide paths.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "files/file_error.h"
#include "files/path_text.h"
#include "files/status_windows.h"

namespace tessel {
namespace windows {
namespace {

namespace fs = std::filesystem;

// Seconds from 1601-01-01 (where FILETIME counts from) to 1970-01-01.
constexpr std::int64_t kEpochOffsetSeconds = 11'644'473'600;

// Returns the FILETIME as whole seconds since 1970, 0 for earlier times.
// Returns `time` as nanoseconds since 1970-01-01 UTC (0 before then); FILETIME counts 100 ns.
std::int64_t unix_nanoseconds(const FILETIME& time) {
  const std::uint64_t ticks = (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  const std::uint64_t epoch = std::uint64_t(kEpochOffsetSeconds) * 10'000'000;
  return ticks < epoch ? 0 : std::int64_t(ticks - epoch) * 100;
}

// Returns true when the reparse point open as `handle` stands for another name (a symbolic link
// or a junction), as opposed to, say, a file kept in the cloud. Any reparse point counts when
// the system cannot tell.
bool is_name_surrogate(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return true;
  return IsReparseTagNameSurrogate(tag.ReparseTag);
}

// Returns true when `name`, without its extension, is a device Windows opens whatever the folder.
bool is_device_name(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  std::ranges::transform(stem, stem.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

}  // namespace

Result<const wchar_t*> wide_path(const fs::path& path) {
  if (path.native().find(L'\0') != std::wstring::npos)
    return fail(file_error(path, "file name contained an unexpected NUL byte"));
  return path.c_str();
}

Result<fs::path> entry_path(const fs::path& folder, std::string_view name) {
  const fs::path path = folder / path_from_utf8(name);
  constexpr std::string_view kRefused = "<>:\"/\\|?*";
  const bool plain =
      !name.empty() && name != "." && name != ".." && !is_device_name(name) && std::ranges::none_of(name, [&](char c) {
        return static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos;
      });
  if (!plain) return fail(file_error(path, int(ERROR_INVALID_NAME)));
  return path;
}

Handle open_handle(const wchar_t* path, DWORD access, DWORD flags) {
  return Handle(::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, flags, nullptr));
}

Result<FileStatus> status_of(HANDLE handle, const fs::path& path, bool links_seen) {
  FileStatus status;
  if (::GetFileType(handle) != FILE_TYPE_DISK) return status;  // a device or a pipe: kind other
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return fail(file_error(path, int(::GetLastError())));
  const DWORD attributes = info.dwFileAttributes;
  status.id = {info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  const bool read_only = attributes & FILE_ATTRIBUTE_READONLY;
  if (links_seen && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && is_name_surrogate(handle)) {
    status.kind = FileKind::link;
    status.permissions = 0777;
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    status.kind = FileKind::folder;
    status.permissions = read_only ? 0555 : 0777;
  } else {
    status.kind = FileKind::regular;
    status.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.permissions = read_only ? 0444 : 0666;
  }
  status.modified_nanoseconds = unix_nanoseconds(info.ftLastWriteTime);
  status.modified_seconds = status.modified_nanoseconds / 1'000'000'000;
  return status;
}

bool is_not_found(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace windows

Result<FileStatus> file_status(const std::filesystem::path& path) {
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  const windows::Handle file = windows::open_handle(*name, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  if (!file) return fail(file_error(path, int(::GetLastError())));
  return windows::status_of(file.get(), path, false);
}

Result<std::optional<FileStatus>> entry_status(const std::filesystem::path& path) {
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  const windows::Handle file =
      windows::open_handle(*name, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (!file) {
    const DWORD error = ::GetLastError();
    if (windows::is_not_found(error)) return std::nullopt;
    return fail(file_error(path, int(error)));
  }
  return windows::status_of(file.get(), path, true);
}

}  // namespace tessel
