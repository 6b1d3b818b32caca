// Comparing preset names and paths as people read them: canonical equivalence, code point order;
// folder names as the converter compares them.
#include "model/text_compare.h"

#include <QList>
#include <algorithm>

#include "common/disk_name.h"

namespace tessel::app {

bool textEqual(const QString& a, const QString& b) {
  return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool sameFolderName(const QString& a, const QString& b) { return same_disk_name(a.toStdString(), b.toStdString()); }

int compareText(const QString& a, const QString& b) {
  // UTF-16 code unit order differs from code point order above U+D7FF, so compare UCS-4.
  const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
  const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
  if (std::ranges::lexicographical_compare(left, right)) return -1;
  return std::ranges::lexicographical_compare(right, left) ? 1 : 0;
}

}  // namespace tessel::app
