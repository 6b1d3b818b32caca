// The area under the table that tells about the current row in full: its status in words, the
// reason of a failure or what to do about missing samples, and the notes on what did not carry
// over. Read-only text that screen readers read as "Details", scrolling when the notes are many.
#pragma once

#include <QModelIndex>
#include <QPlainTextEdit>

namespace tessel::app {

class DetailsPane : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit DetailsPane(QWidget* parent = nullptr);

  // Returns the text shown for the row at `index` (any column of it); empty for no row.
  static QString textFor(const QModelIndex& index);

  // Shows the row at `index`; for no row, the hint to select one.
  void showRow(const QModelIndex& index);
};

}  // namespace tessel::app
