// The Windows side of volume_of: the label of the volume and the folder it is mounted at.
#include <windows.h>

#include "common/utf8.h"
#include "files/volume_name.h"

namespace tessel {

Volume volume_of(const std::filesystem::path& path) {
  wchar_t root[MAX_PATH + 1] = {};
  if (!::GetVolumePathNameW(path.c_str(), root, MAX_PATH)) return {};
  wchar_t label[MAX_PATH + 1] = {};
  if (!::GetVolumeInformationW(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0)) return {};
  const std::wstring_view text(label);
  if (text.empty()) return {};
  return {lossy_utf8(std::u16string(text.begin(), text.end())), std::filesystem::path(root)};
}

}  // namespace tessel
