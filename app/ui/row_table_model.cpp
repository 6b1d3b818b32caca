/*
 * Presents the rows of a Converter as a flat, read-only Qt table without keeping a copy of them:
 * each request reads the converter's current row. Changes travel the other way, as the converter's
 * signals are turned into the begin, end and changed notifications that views expect. A re-sort
 * takes two steps: before it, the row id behind each persistent index is remembered, and after it,
 * each index is moved to the row that now has that id. The remembered pairs are held only between
 * those two steps.
 */
#include "ui/row_table_model.h"

#include "ui/palette.h"

namespace tessel::app {

// The converter must send its signals in pairs around each change: the "about to" signal while
// rows() still has the old content, the other once it has the new. Views may query the model
// during either one. `first` and `last` are both inclusive, as Qt's begin calls require.
RowTableModel::RowTableModel(Converter& converter, QObject* parent) : QAbstractTableModel(parent), converter_(converter) {
  connect(&converter, &Converter::rowsAboutToBeInserted, this,
          [this](int first, int last) { beginInsertRows({}, first, last); });
  connect(&converter, &Converter::rowsInserted, this, [this] { endInsertRows(); });
  connect(&converter, &Converter::rowsAboutToBeRemoved, this,
          [this](int first, int last) { beginRemoveRows({}, first, last); });
  connect(&converter, &Converter::rowsRemoved, this, [this] { endRemoveRows(); });
  // Reports the whole line, columns 0 to 6, since one change to a row can affect several cells. No
  // roles are named, which tells views to refresh them all.
  connect(&converter, &Converter::rowChanged, this,
          [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, columnCount_ - 1)); });
  // The signal goes out first because views and proxies may create persistent indexes in response,
  // and those have to be remembered too. The ids must be read now, while the row numbers still
  // match the old order.
  connect(&converter, &Converter::layoutAboutToBeChanged, this, [this] {
    Q_EMIT layoutAboutToBeChanged();
    keepPersistentIndexesOnIds();
  });
  // The indexes are moved before layoutChanged is emitted, because views read their selection and
  // current item from them as soon as it arrives.
  connect(&converter, &Converter::layoutChanged, this, [this] {
    restorePersistentIndexes();
    Q_EMIT layoutChanged();
  });
}

std::optional<SortField> RowTableModel::sortField(int column) {
  switch (column) {
    case statusColumn: return SortField::status;
    case presetColumn: return SortField::title;
    case padsColumn: return SortField::pads;
    case scenesColumn: return SortField::scenes;
    case bpmColumn: return SortField::bpm;
    case missingColumn: return SortField::missing;
    default: return std::nullopt;
  }
}

// Cells have no children, so a valid parent gets 0; otherwise a view could take the table for a
// tree.
int RowTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(converter_.rows().size());
}

int RowTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
  // An index can be older than the current list, so its row is checked against the present size
  // before it is used.
  if (!index.isValid() || index.row() >= converter_.rows().size()) return {};
  const Row& row = converter_.rows()[index.row()];
  switch (role) {
    case Qt::DisplayRole: return display(row, index.column());
    case Qt::ToolTipRole: return toolTip(row, index.column());
    // Only the status and missing columns have a colour of their own. An empty value leaves the
    // others to the view's default.
    case Qt::ForegroundRole:
      if (index.column() == statusColumn) return statusColor(row.status);
      if (index.column() == missingColumn) return systemOrange();
      return {};
    case Qt::TextAlignmentRole:
      // Relies on the enum order: pads to missing are the contiguous columns 2 to 5. A column
      // added between them becomes right-aligned here and in headerData.
      if (index.column() >= padsColumn && index.column() <= missingColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    // The custom roles ignore the column, so they can be read from any cell of the row.
    case statusRole: return int(row.status);
    case idRole: return row.id;
    case outRole: return row.out ? QVariant(*row.out) : QVariant();
    default: return {};
  }
}

// Pads and scenes stay blank until the row has an output, so an unconverted row doesn't show a
// misleading 0. Missing is blank at 0 for the same readability.
QVariant RowTableModel::display(const Row& row, int column) const {
  switch (column) {
    case statusColumn: return statusLabel(row.status);
    case presetColumn: return row.title();
    case padsColumn: return row.out ? QVariant(QString::number(row.pads)) : QVariant();
    case scenesColumn: return row.out ? QVariant(QString::number(row.scenes)) : QVariant();
    case bpmColumn: return row.tempo;
    case missingColumn: return row.missing > 0 ? QVariant(QString::number(row.missing)) : QVariant();
    default: return {};
  }
}

QVariant RowTableModel::toolTip(const Row& row, int column) const {
  if (column == presetColumn && !row.name.isEmpty()) return QStringLiteral("Blackbox preset: ") + row.id;
  if (column != statusColumn) return {};
  // An error takes precedence over the missing-sample text. Without one, a row with 2 missing and
  // 1 silent reads "2 missing sample(s), 1 silent track(s)" and so on.
  if (row.error) return *row.error;
  if (row.missing >= 1)
    return QStringLiteral("%1 missing sample(s), %2 silent track(s). Use Pack on the Blackbox, then convert again.")
        .arg(row.missing)
        .arg(row.silent);
  return {};
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((section >= padsColumn && section <= missingColumn ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case statusColumn: return QStringLiteral("Status");
    case presetColumn: return QStringLiteral("Preset");
    case padsColumn: return QStringLiteral("Pads");
    case scenesColumn: return QStringLiteral("Scenes");
    case bpmColumn: return QStringLiteral("BPM");
    case missingColumn: return QStringLiteral("Missing");
    default: return QString();
  }
}

void RowTableModel::keepPersistentIndexesOnIds() {
  persistentIds_.clear();
  for (const QModelIndex& index : persistentIndexList())
    persistentIds_.append({index, converter_.rows()[index.row()].id});
}

void RowTableModel::restorePersistentIndexes() {
  // Ids are unique, so each remembered index finds its row again wherever the sort moved it.
  QModelIndexList from, to;
  // `from` and `to` are parallel lists: entry i of one moves to entry i of the other. An index at
  // row 0, column 1 whose id is now at row 2 becomes row 2, column 1.
  for (const auto& [old, id] : persistentIds_) {
    from.append(old);
    to.append(index(int(converter_.indexOf(id)), old.column()));
  }
  changePersistentIndexList(from, to);
  persistentIds_.clear();
}

}  // namespace tessel::app
