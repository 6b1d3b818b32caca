// Reading from a card: its root folder held open, and files opened by names relative to it that
// cannot lead out of it, whatever symbolic links or ".." they pass through and whatever is
// renamed on the card meanwhile. Each file is found by one lookup that starts at the open root,
// never by a path checked before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "files/read_file.h"

namespace tessel {

// What a name on the card leads to.
enum class CardReach {
  opened,   // a file, open for reading
  absent,   // nothing: no such entry, a folder on the way missing or a file, or a dangling link
  outside,  // a place outside the card, by ".." or by a symbolic link
};

struct FileOnCard {
  CardReach reach = CardReach::absent;
  std::optional<ReadFile> file;  // when opened
  std::string place;             // when opened: its path below the root, "/"-separated, links resolved
};

// The root folder of a card, open for as long as this lives.
class CardRoot {
 public:
  // Returns the folder `root` (absolute and free of symbolic links) opened, or file_error.
  static Result<CardRoot> open(const std::filesystem::path& root);

  CardRoot(CardRoot&& other) noexcept;
  CardRoot& operator=(CardRoot&& other) noexcept;
  ~CardRoot();

  // Returns what `name` leads to from the root: "/"-separated UTF-8 components, empty and "."
  // ones skipped, ".." going up. A symbolic link on the way is followed only while it leads to a
  // place below the root, at most 40 links in all. A folder at the end opens as a file (its
  // status says it is one). Fails with file_error naming the entry that could not be opened for
  // another reason than its absence (no permission, a failing device).
  Result<FileOnCard> open_file(std::string_view name) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  CardRoot(std::filesystem::path path, std::intptr_t handle, std::filesystem::path final_path)
      : path_(std::move(path)), handle_(handle), final_path_(std::move(final_path)) {}

  std::filesystem::path path_;
  std::intptr_t handle_;
  std::filesystem::path final_path_;  // the root as the system names it (Windows), else path_
};

// Returns the place `components` (of a name, see place_components) lead to from the root without
// following links: each ".." taking back the component before it. Nothing when a ".." would leave the root.
std::optional<std::vector<std::string>> lexical_place(const std::vector<std::string>& components);

// The most symbolic links one name may pass through on the card.
inline constexpr int kMaxCardLinks = 40;

}  // namespace tessel
