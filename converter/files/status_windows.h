// Helpers the Windows sources of the file layer share: owned handles, wide paths checked before
// use, and turning what a handle tells into a FileStatus.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "common/result.h"
#include "files/file_status.h"

namespace tessel::windows {

// Owns one handle, closed when dropped.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Handle() {
    if (*this) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  // Hands the handle over to the caller.
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

// Returns the handle kept in an integer by ReadFile and Folder.
inline HANDLE from_integer(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
inline std::intptr_t to_integer(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// Returns the path's wide text for the system calls, or file_error when it holds a NUL character
// (which would cut it short and name another file).
Result<const wchar_t*> wide_path(const std::filesystem::path& path);

// Returns `folder` joined with the entry `name` (UTF-8), or file_error when `name` is no plain
// entry name on Windows: empty, "." or "..", holding a separator, a drive or stream colon or
// another character Windows refuses, or naming a device such as NUL or COM1.
Result<std::filesystem::path> entry_path(const std::filesystem::path& folder, std::string_view name);

// Returns the existing file `path` opened with `access` and `flags` (FILE_FLAG_…), sharing
// reading, writing and deleting with others; an invalid handle (GetLastError says why) on failure.
Handle open_handle(const wchar_t* path, DWORD access, DWORD flags);

// Returns the status of the open `handle`; `path` names it in errors. With `links_seen` set (the
// handle was opened with FILE_FLAG_OPEN_REPARSE_POINT) a symbolic link or junction is a link.
Result<FileStatus> status_of(HANDLE handle, const std::filesystem::path& path, bool links_seen);

// Returns true for the errors that say a name does not exist (the file or a folder on the way).
bool is_not_found(DWORD error);

}  // namespace tessel::windows
