#include "model/text_compare.h"

#include <QList>
#include <algorithm>

namespace tessel::app {

bool textEqual(const QString& a, const QString& b) {
  return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

int compareText(const QString& a, const QString& b) {
  // UTF-16 code unit order differs from code point order above U+D7FF, so compare UCS-4.
  const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
  const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
  const auto order = std::lexicographical_compare_three_way(left.begin(), left.end(), right.begin(), right.end());
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace tessel::app
