// The Windows side of reading files: handles, positioned reads and whole small files.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "files/file_error.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "files/status_windows.h"

namespace tessel {
namespace {

// The most one ReadFile call is asked for.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

// Reads into `buffer` from `offset` until it is full or the file ends; returns the count, or
// nothing with GetLastError telling why.
std::optional<std::size_t> read_fully(HANDLE file, std::span<char> buffer, std::uint64_t offset) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    OVERLAPPED at{};
    // The 64-bit position is split into two 32-bit halves: 5 GiB (0x140000000) gives OffsetHigh 1
    // and Offset 0x40000000.
    at.Offset = DWORD(offset + total);
    at.OffsetHigh = DWORD((offset + total) >> 32);
    DWORD got = 0;
    // The cap keeps the count within a DWORD; a 3 GiB buffer takes at least three calls.
    const DWORD want = DWORD(std::min(buffer.size() - total, kMaxPiece));
    if (!::ReadFile(file, buffer.data() + total, want, &got, &at)) {
      // A read at the end of a file, or from a pipe whose writer has closed, ends with the count
      // so far.
      if (::GetLastError() == ERROR_HANDLE_EOF || ::GetLastError() == ERROR_BROKEN_PIPE) break;
      return std::nullopt;
    }
    // Without this, a successful read of no bytes would repeat forever.
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

Result<ReadFile> ReadFile::open(const std::filesystem::path& path) {
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  windows::Handle file = windows::open_handle(*name, GENERIC_READ, FILE_ATTRIBUTE_NORMAL);
  if (!file) return fail(file_error(path, int(::GetLastError())));
  // release() keeps `file` from closing the handle that the returned ReadFile now owns.
  return ReadFile(path, windows::to_integer(file.release()));
}

// The local Handle closes it on leaving scope; the -1 of a moved-from ReadFile becomes
// INVALID_HANDLE_VALUE, which Handle skips.
ReadFile::~ReadFile() { windows::Handle owned(windows::from_integer(handle_)); }

Result<FileStatus> ReadFile::status() const { return windows::status_of(windows::from_integer(handle_), path_, false); }

Result<std::size_t> ReadFile::read_at(std::uint64_t offset, std::span<char> buffer) const {
  const std::optional<std::size_t> got = read_fully(windows::from_integer(handle_), buffer, offset);
  if (!got) return fail(read_error(path_, int(::GetLastError())));
  return *got;
}

Result<std::string> read_small_file(const std::filesystem::path& path, std::size_t max_bytes, std::string_view shown) {
  // `shown` is UTF-8, which the path constructor would not assume for narrow text on Windows.
  const std::filesystem::path label = shown.empty() ? path : path_from_utf8(shown);
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(file_error(label, "file name contained an unexpected NUL byte"));
  const windows::Handle file = windows::open_handle(*name, GENERIC_READ, FILE_ATTRIBUTE_NORMAL);
  if (!file) return fail(file_error(label, int(::GetLastError())));
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    // The size so far is also the next offset, since every piece read has been appended.
    const std::optional<std::size_t> got = read_fully(file.get(), buffer, content.size());
    if (!got) return fail(file_error(label, int(::GetLastError())));
    content.append(buffer, *got);
    if (content.size() > max_bytes)
      return fail(file_error(label, "too large (more than " + std::to_string(max_bytes >> 20) + " MiB)"));
    // read_fully stops short only at the end of the file, so a partial piece is the last. A file
    // of exactly 65536 bytes takes a second read, which returns 0.
    if (*got < sizeof buffer) return content;
  }
}

}  // namespace tessel
