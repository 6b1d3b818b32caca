// Cutting the converter's output into lines, dropping any line over the limit whole.
#include "runner/line_splitter.h"

namespace tessel::app {

QList<QByteArray> LineSplitter::feed(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    const qsizetype feedAt = bytes.indexOf('\n', start);
    const qsizetype stop = feedAt < 0 ? bytes.size() : feedAt;
    if (!overlong_) buffer_.append(bytes.constData() + start, stop - start);
    if (buffer_.size() > maxLine_) {
      buffer_.clear();
      overlong_ = true;
    }
    if (feedAt < 0) break;
    if (!overlong_) lines.append(buffer_);
    buffer_.clear();
    overlong_ = false;
    start = feedAt + 1;
  }
  return lines;
}

}  // namespace tessel::app
