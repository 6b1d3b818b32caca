// Matching the converter's texts about a preset.xml it cannot read, and the words for each.
#include "model/failure_words.h"

#include <QRegularExpression>

namespace tessel::app {
namespace {

const QString kSaveAgain = QStringLiteral("open it on the Blackbox and save it again.");

}  // namespace

QString failureWords(const QString& text) {
  // The XML parser's description of a fault in the text, then the byte where it found it.
  static const QRegularExpression damaged(QStringLiteral(
      "^unreadable preset\\.xml: (?:Error parsing .+|Start-end tags mismatch|Could not determine tag type) "
      "at byte (\\d+)$"));
  if (const QRegularExpressionMatch match = damaged.match(text); match.hasMatch())
    return QStringLiteral("preset.xml is damaged at byte %1: ").arg(match.captured(1)) + kSaveAgain;
  if (text == QStringLiteral("unreadable preset.xml: more than one root element"))
    return QStringLiteral("preset.xml is damaged: ") + kSaveAgain;
  static const QRegularExpression empty(
      QStringLiteral("^unreadable preset\\.xml: No document element found at byte \\d+$"));
  if (empty.match(text).hasMatch())
    return QStringLiteral("preset.xml is empty or not XML: save the preset on the Blackbox again.");
  if (text == QStringLiteral("no <session> in preset.xml"))
    return QStringLiteral("preset.xml holds no session: ") + kSaveAgain;
  return text;
}

}  // namespace tessel::app
