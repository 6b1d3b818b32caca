// String values read from an Info.plist through libplist, with a size limit on the file.
#include "live/plist_reader.h"

#include <plist/plist.h>

#include <QFile>
#include <cstdlib>
#include <memory>

namespace tessel::app {
namespace {

// An application's Info.plist is a few KiB; anything past this is not one.
constexpr qint64 kMaxPlistBytes = 1 << 20;

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

// Returns the parsed property list in `data`, XML or binary, or null.
PlistPtr parsePlist(const QByteArray& data) {
  plist_t root = nullptr;
  const auto length = uint32_t(data.size());
  if (plist_is_binary(data.constData(), length))
    plist_from_bin(data.constData(), length, &root);
  else
    plist_from_xml(data.constData(), length, &root);
  return PlistPtr(root);
}

}  // namespace

std::optional<QString> plistString(const QString& path, const QString& key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPlistBytes) return std::nullopt;
  const QByteArray data = file.read(kMaxPlistBytes + 1);
  if (data.isEmpty() || data.size() > kMaxPlistBytes) return std::nullopt;
  const PlistPtr root = parsePlist(data);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
  const plist_t value = plist_dict_get_item(root.get(), key.toUtf8().constData());
  if (!value || plist_get_node_type(value) != PLIST_STRING) return std::nullopt;
  char* text = nullptr;
  plist_get_string_val(value, &text);
  if (!text) return std::nullopt;
  QString result = QString::fromUtf8(text);
  std::free(text);
  return result;
}

}  // namespace tessel::app
