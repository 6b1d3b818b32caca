// Draws the table's plain cells. The table selects whole rows, so no cell gets a focus frame of
// its own. Number cells draw their digits as tabular figures, so they line up down the column.
#pragma once

#include <QStyledItemDelegate>

namespace tessel::app {

class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  enum class Digits { asTheFontHasThem, tabular };
  explicit CellDelegate(Digits digits, QObject* parent = nullptr) : QStyledItemDelegate(parent), digits_(digits) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Digits digits_;
};

}  // namespace tessel::app
