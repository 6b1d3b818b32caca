// Draws the table's plain cells. The table selects whole rows, so no cell gets a focus frame of
// its own; the number columns draw their digits at one width each (tabular figures).
#pragma once

#include <QStyledItemDelegate>

namespace tessel::app {

class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace tessel::app
