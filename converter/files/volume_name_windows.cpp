// The Windows side of volume_name: the label of the volume.
#include <windows.h>

#include "common/utf8.h"
#include "files/volume_name.h"

namespace tessel {

std::string volume_name(const std::filesystem::path& path) {
  wchar_t root[MAX_PATH + 1] = {};
  if (!::GetVolumePathNameW(path.c_str(), root, MAX_PATH)) return {};
  wchar_t label[MAX_PATH + 1] = {};
  if (!::GetVolumeInformationW(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0)) return {};
  const std::wstring_view text(label);
  return lossy_utf8(std::u16string(text.begin(), text.end()));
}

}  // namespace tessel
