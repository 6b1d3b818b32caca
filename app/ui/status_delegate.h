// Draws the status cell: a dot in the status colour (a small spinner while converting)
// followed by the status label in that colour.
#pragma once

#include <QStyledItemDelegate>

namespace tessel::app {

class StatusDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tessel::app
