// The Windows side of CardRoot: a name is opened below the root (links followed, as the system
// follows them), then the handle's final path, where the file opened really is, must lie below
// the root's own final path; a file elsewhere is closed unread.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "files/card_root.h"
#include "files/file_error.h"
#include "files/path_text.h"
#include "files/status_windows.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Returns the final path of the open `handle` ("\\?\C:\…"), without a closing "\", or nothing
// with GetLastError telling why.
std::optional<std::wstring> final_path(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// Returns the components of `path` below `root` (both final paths), or nothing when it does not
// lie below it. Letters are compared as the file system compares names: without case.
std::optional<std::vector<std::string>> below(const std::wstring& root, const std::wstring& path) {
  if (path.size() < root.size() ||
      ::CompareStringOrdinal(path.data(), int(root.size()), root.data(), int(root.size()), TRUE) != CSTR_EQUAL)
    return std::nullopt;
  if (path.size() == root.size()) return std::vector<std::string>{};
  if (path[root.size()] != L'\\') return std::nullopt;
  std::vector<std::string> components;
  std::size_t start = root.size() + 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(L'\\', start), path.size());
    if (end > start) components.push_back(path_text(fs::path(path.substr(start, end - start))));
    start = end + 1;
  }
  return components;
}

bool is_absence(DWORD error) {
  return windows::is_not_found(error) || error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY ||
         error == ERROR_CANT_RESOLVE_FILENAME || error == ERROR_BAD_PATHNAME;
}

FileOnCard reached(CardReach reach) { return FileOnCard{reach, std::nullopt, {}}; }

}  // namespace

Result<CardRoot> CardRoot::open(const fs::path& root) {
  const Result<const wchar_t*> name = windows::wide_path(root);
  if (!name) return fail(name.error());
  windows::Handle folder = windows::open_handle(*name, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  if (!folder) return fail(file_error(root, int(::GetLastError())));
  const std::optional<std::wstring> final = final_path(folder.get());
  if (!final) return fail(file_error(root, int(::GetLastError())));
  return CardRoot(root, windows::to_integer(folder.release()), fs::path(*final));
}

CardRoot::~CardRoot() { windows::Handle owned(windows::from_integer(handle_)); }

Result<FileOnCard> CardRoot::open_file(std::string_view name) const {
  const std::vector<std::string> components = place_components(name);
  // The system reads ".." by the letters of the name, as this does: one above the root is outside.
  const std::optional<std::vector<std::string>> lexical = lexical_place(components);
  if (!lexical) return reached(CardReach::outside);
  if (lexical->empty() || components.back() == "..") return reached(CardReach::absent);  // no name of a file
  fs::path path = path_;
  for (const std::string& component : *lexical) {
    const Result<fs::path> entry = windows::entry_path(path, component);
    if (!entry) return reached(CardReach::absent);  // no name a Windows file can have
    path = *entry;
  }
  const Result<const wchar_t*> wide = windows::wide_path(path);
  if (!wide) return reached(CardReach::absent);
  windows::Handle file = windows::open_handle(*wide, GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS);
  if (!file) {
    const DWORD error = ::GetLastError();
    if (is_absence(error)) return reached(CardReach::absent);
    return fail(file_error(path, int(error)));
  }
  const std::optional<std::wstring> final = final_path(file.get());
  if (!final) return fail(file_error(path, int(::GetLastError())));
  const std::optional<std::vector<std::string>> place = below(final_path_.native(), *final);
  if (!place) return reached(CardReach::outside);
  return FileOnCard{CardReach::opened, ReadFile::adopt(path, windows::to_integer(file.release())), place_text(*place)};
}

}  // namespace tessel
