// The words for each kind of failure of a preset.xml the converter cannot read.
#include "model/failure_words.h"

namespace tessel::app {
namespace {

const QString kSaveAgain = QStringLiteral("open it on the Blackbox and save it again.");

}  // namespace

QString failureWords(const QString& text, ErrorKind kind, std::optional<std::uint64_t> offset) {
  switch (kind) {
    case ErrorKind::unreadable_preset:
      if (offset) return QStringLiteral("preset.xml is damaged at byte %1: ").arg(*offset) + kSaveAgain;
      return QStringLiteral("preset.xml is damaged: ") + kSaveAgain;
    case ErrorKind::empty_preset:
      return QStringLiteral("preset.xml is empty or not XML: save the preset on the Blackbox again.");
    case ErrorKind::no_session:
      return QStringLiteral("preset.xml holds no session: ") + kSaveAgain;
    default:
      return text;
  }
}

}  // namespace tessel::app
