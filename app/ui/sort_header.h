// The table's column titles, drawn by the window itself so that the sort arrow has a place of
// its own: beside the title on the side away from its alignment, so it never covers the title of
// a right-aligned number column.
#pragma once

#include <QHeaderView>

namespace tessel::app {

class SortHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit SortHeader(QWidget* parent = nullptr);

  // Returns where the title of column `logical` is drawn, within the section's rectangle `section`.
  QRect titleRect(const QRect& section, int logical) const;
  // Returns where the sort arrow of column `logical` is drawn; empty unless the column is the sort key.
  QRect arrowRect(const QRect& section, int logical) const;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

 private:
  QString title(int logical) const;
  Qt::Alignment alignmentOf(int logical) const;
};

}  // namespace tessel::app
