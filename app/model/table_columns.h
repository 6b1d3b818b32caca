// The columns of the conversion table as one list (table_columns.def): each one's title, the
// field it sorts by, its width, where it shows and how its cells look. The list model, its
// sorting and the table view all read a column's properties here.
#pragma once

#include <QString>
#include <Qt>
#include <array>
#include <optional>

#include "model/row_sort.h"

namespace tessel::app {

// How a column's cells look and size.
enum class ColumnLook {
  text,     // left-aligned text at its usual width
  name,     // left-aligned text taking the width the others leave
  figure,   // right-aligned tabular digits at a fixed width
  control,  // a control per row, as wide as it needs
};

struct TableColumn {
  const char16_t* title;          // the header's text; empty for a column without one
  std::optional<SortField> sort;  // what clicking its title sorts by; none for a column that does not sort
  int width;                      // its usual width in pixels
  const char16_t* widest;         // a value as wide as the widest it shows, e.g. a tempo; empty when the width serves
  int place;                      // where it shows, counted from the left
  ColumnLook look;

  bool isFigure() const { return look == ColumnLook::figure; }
  Qt::Alignment alignment() const { return (isFigure() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter; }
  QString titleText() const { return QString::fromUtf16(title); }
  QString widestText() const { return QString::fromUtf16(widest); }
};

// Every column, in model order (the order of table_columns.def).
inline constexpr std::array kTableColumns{
#define TABLE_COLUMN(name, title, sort, width, widest, place, look) \
  TableColumn{u"" title, std::optional<SortField>(sort), width, u"" widest, place, ColumnLook::look},
#include "model/table_columns.def"
#undef TABLE_COLUMN
};

// Returns the column `column` of the model, or nothing outside the list.
inline const TableColumn* tableColumn(int column) {
  return column >= 0 && column < int(kTableColumns.size()) ? &kTableColumns[std::size_t(column)] : nullptr;
}

}  // namespace tessel::app
