// Cuts the converter's output stream into lines at line feeds, keeping the unfinished tail
// for the next read. A line longer than the limit is dropped whole instead of growing the buffer.
#pragma once

#include <QByteArray>
#include <QList>

namespace tessel::app {

class LineSplitter {
 public:
  // Event lines are short; 16 MiB leaves room for any missing-sample list a card can hold.
  static constexpr qsizetype kDefaultMaxLine = 16 * 1024 * 1024;

  explicit LineSplitter(qsizetype maxLine = kDefaultMaxLine) : maxLine_(maxLine) {}

  // Returns the lines completed by `bytes`, without their line feeds, in order.
  QList<QByteArray> feed(const QByteArray& bytes);

 private:
  qsizetype maxLine_;
  QByteArray buffer_;
  bool overlong_ = false;  // dropping bytes until the end of a line that passed the limit
};

}  // namespace tessel::app
