// The pad grid's model: sixteen cells filled from a converted row's kit.
#include "model/kit_model.h"

#include <algorithm>

namespace tessel::app {
namespace {

// Builds the label from zero-based positions, the reverse of cellOf: row 1, column 2 gives "B3".
QString labelOf(int row, int column) { return QChar(u'A' + row) + QString::number(column + 1); }

// Returns the cell of label "A1" … "D4", or -1 for any other text.
int cellOf(const QString& label) {
  // The length test comes first because the next two lines read both characters. "C2" gives row 2
  // and column 1, so cell 2 * 4 + 1 = 9; "E1" gives row 4 and is refused, as is a lower-case "a1".
  if (label.size() != 2) return -1;
  const int row = label[0].unicode() - u'A';
  const int column = label[1].unicode() - u'1';
  return row >= 0 && row < 4 && column >= 0 && column < 4 ? row * 4 + column : -1;
}

}  // namespace

KitModel::KitModel(QObject* parent) : QAbstractTableModel(parent) {}

void KitModel::setKit(const QList<KitPad>& kit, const QList<Note>& notes) {
  beginResetModel();
  // Both arrays are emptied first, so a pad the new kit leaves out keeps nothing from the previous
  // one.
  pads_ = {};
  notes_ = {};
  // A pad whose label is not on the grid is skipped, and of two pads with the same label the later
  // one stays.
  for (const KitPad& pad : kit)
    if (const int cell = cellOf(pad.pad); cell >= 0) pads_[cell] = pad;
  // This loop has to follow the one over the pads: a note is kept only if its cell was filled
  // there. Several notes about one pad keep their order.
  for (const Note& note : notes)  // about the pads listed
    if (const int cell = cellOf(note.pad); cell >= 0 && !pads_[cell].pad.isEmpty()) notes_[cell].append(note.text);
  endResetModel();
}

bool KitModel::isEmpty() const {
  // A pad counts as filled by its `plays` text, the same test data() uses, so a listed pad with a
  // name but no `plays` still counts as empty.
  return std::ranges::all_of(pads_, [](const KitPad& pad) { return pad.plays.isEmpty(); });
}

// Cells have no children in a table, so a valid parent has no rows or columns.
int KitModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

int KitModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant KitModel::data(const QModelIndex& index, int role) const {
  // Past this check row and column are both 0 to 3, which keeps the cell number within the 16
  // entries of both arrays.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const int cell = index.row() * 4 + index.column();
  const KitPad& pad = pads_[cell];
  const QStringList& notes = notes_[cell];
  const QString label = labelOf(index.row(), index.column());
  const bool used = !pad.plays.isEmpty();
  // "A1 Kick, one-shot, in the Drum Rack, sample missing"; "B3, empty".
  QString said = used ? label + u' ' + pad.name + QStringLiteral(", ") + pad.plays : label + QStringLiteral(", empty");
  if (pad.rack) said += QStringLiteral(", in the Drum Rack");
  if (pad.missing) said += QStringLiteral(", sample missing");
  switch (role) {
    case Qt::DisplayRole:
      return pad.name;
    case Qt::AccessibleTextRole:
      return said;
    case Qt::ToolTipRole:
      // An unused pad gets an invalid value and so no tooltip; its notes, if it has any, are still
      // given as the accessible description below.
      return used ? (QStringList{said} + notes).join(u'\n') : QVariant();
    case Qt::AccessibleDescriptionRole:
      return notes.join(u'\n');
    case labelRole:
      return label;
    case playsRole:
      return pad.plays;
    case missingRole:
      return pad.missing;
    case rackRole:
      return pad.rack;
    default:
      return {};
  }
}

}  // namespace tessel::app
