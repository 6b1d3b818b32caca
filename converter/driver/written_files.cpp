// The record is text: a first line naming it, then one line per file,
// "<inode> <size> <modification seconds> <path length> <path>", the length letting a path hold
// any byte, line feeds included.
#include "driver/written_files.h"

#include <charconv>

#include "files/read_file.h"

namespace tessel {
namespace {

constexpr std::string_view kHeader = "tessel written files 1\n";
// A record names each copied sample once; this bounds what a damaged or hostile one costs.
constexpr std::size_t kMaxRecordBytes = 16u << 20;

// Reads one number followed by a space from the front of `text`; returns false when there is none.
template <typename Number>
bool take_number(std::string_view& text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data() + text.size() || *end != ' ') return false;
  text.remove_prefix(std::size_t(end - text.data()) + 1);
  return true;
}

}  // namespace

WrittenFiles::Written WrittenFiles::written_of(const FileStatus& status) {
  return {status.id.inode, status.size, status.modified_seconds};
}

WrittenFiles WrittenFiles::load(const Folder& info) {
  WrittenFiles record;
  const Result<std::string> content = read_small_file(info.path() / kWrittenFilesName, kMaxRecordBytes);
  if (!content || !content->starts_with(kHeader)) return record;
  std::string_view rest = std::string_view(*content).substr(kHeader.size());
  while (!rest.empty()) {
    Written file;
    std::size_t length = 0;
    if (!take_number(rest, file.inode) || !take_number(rest, file.size) ||
        !take_number(rest, file.modified_seconds) || !take_number(rest, length) || length >= rest.size() ||
        rest[length] != '\n')
      break;
    record.files_.insert_or_assign(std::string(rest.substr(0, length)), file);
    rest.remove_prefix(length + 1);
  }
  return record;
}

bool WrittenFiles::wrote(const std::string& relative, const FileStatus& status) const {
  const auto it = files_.find(relative);
  return it != files_.end() && status.kind == FileKind::regular && it->second == written_of(status);
}

void WrittenFiles::add(const std::string& relative, const FileStatus& status) {
  files_.insert_or_assign(relative, written_of(status));
}

Result<void> WrittenFiles::save(const Folder& info) const {
  std::string text(kHeader);
  for (const auto& [relative, file] : files_) {
    text += std::to_string(file.inode) + ' ' + std::to_string(file.size) + ' ' +
            std::to_string(file.modified_seconds) + ' ' + std::to_string(relative.size()) + ' ';
    text += relative;
    text += '\n';
  }
  if (Result<FileStatus> saved = info.write_atomically(kWrittenFilesName, text, Durability::unsynced); !saved)
    return fail(std::move(saved.error()));
  return {};
}

}  // namespace tessel
