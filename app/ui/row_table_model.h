// The conversion list as a table: one line per row of the Converter, in list order, with the
// columns Status, Preset, Pads, Scenes, BPM, Missing and the "Open in Live" column.
#pragma once

#include <QAbstractTableModel>

#include "model/converter.h"
#include "model/row_sort.h"

namespace tessel::app {

class RowTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { statusColumn, presetColumn, padsColumn, scenesColumn, bpmColumn, missingColumn, openColumn, columnCount_ };
  enum Role { statusRole = Qt::UserRole, idRole, outRole };

  // Shows `converter`'s rows; the converter must outlive the model.
  explicit RowTableModel(Converter& converter, QObject* parent = nullptr);

  // Returns the field column `column` sorts by, or nothing for the unsortable last column.
  static std::optional<SortField> sortField(int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QVariant display(const Row& row, int column) const;
  QVariant toolTip(const Row& row, int column) const;
  void keepPersistentIndexesOnIds();
  void restorePersistentIndexes();

  Converter& converter_;
  QList<QPair<QModelIndex, QString>> persistentIds_;
};

}  // namespace tessel::app
