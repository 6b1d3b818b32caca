// The conversion list as a table model: the one owner of the rows. Views show it with the
// columns of table_columns.def (Preset, Status, Pads, Scenes, BPM, Missing and "Open in Live"), and read
// everything else of a row through its roles; the list operations keep the model's contract, so
// selections and current rows survive changes and sorting. A conversion run works on it through
// RunList; while one runs (RunState) the list refuses every other change.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "model/list_undo.h"
#include "model/row.h"
#include "model/row_sort.h"
#include "model/run_list.h"
#include "model/run_state.h"
#include "model/table_columns.h"

namespace tessel::app {

class PresetList : public QAbstractTableModel, public RunList {
  Q_OBJECT

 public:
  // The columns in model order, one per line of table_columns.def: presetColumn, statusColumn, …
  enum Column {
#define TABLE_COLUMN(name, ...) name##Column,
#include "model/table_columns.def"
#undef TABLE_COLUMN
    columnCount_
  };
  enum Role {
    statusRole = Qt::UserRole,  // int(Status)
    idRole,                     // the row's id
    outRole,                    // the written set, invalid before there is one
    helpRole,                   // Row::helpText
    notesRole,                  // Row::noteLines, a QStringList
    toneRole,                   // int(Status) whose colour a cell's text takes; invalid for plain text
    titleRole,                  // Row::title
    kitRole,                    // Row::kit, a QList<KitPad>
    noteListRole,               // Row::notes, a QList<Note>
  };

  // A list whose notices and refusals follow `run`, which must outlive it.
  explicit PresetList(RunState& run, QObject* parent = nullptr);

  // Returns the field column `column` sorts by, or nothing for the unsortable last column.
  static std::optional<SortField> sortField(int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Reorders the list in place, stably, by `column` first and then by the columns sorted before.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // Returns the rows in display order.
  const QList<Row>& rows() const { return rows_; }
  // Returns the index of the row whose id equals `id`, or -1.
  qsizetype indexOf(const QString& id) const;
  // Returns the number of rows waiting to be converted.
  int readyCount() const;
  // Returns the number of rows the convert button takes up: ready, failed and missing samples.
  int convertibleCount() const;
  // Returns the summary line of the list (see summary()).
  QString summary() const;
  // Returns false while a conversion runs: the list then refuses every change but the run's own.
  bool changeable() const { return !run_.running(); }

  // Adds one ready row per preset folder of `presetFolders`, skipping folders already listed; with
  // none, the notice says that no preset was found. Refused with a notice while a conversion runs.
  void add(const QStringList& presetFolders);
  // Removes the rows whose ids are in `ids`.
  void remove(const QSet<QString>& ids);
  // Sets or clears the project name of row `id`; a converted row becomes ready again. A name
  // another row's project already has is refused: the notice says so and nothing changes.
  // Returns false when refused or ignored.
  bool rename(const QString& id, const QString& newName);
  // Empties the list.
  void clear();
  // Returns true while the last removal or clearing can be undone: until the list changes otherwise.
  bool canUndo() const { return undo_.canUndo(); }
  // Puts the rows of the last removal or clearing back where they were; returns their ids.
  QStringList undo();

  QList<Row> rowsToConvert() override;
  std::optional<Row> row(const QString& id) const override;
  void storeRow(const Row& row) override;
  void failUnfinished(const QSet<QString>& ids, const QString& error, bool stopped = false) override;
  // Returns `ids` without the rows whose project folder an earlier row of `ids` would also write;
  // those are marked failed with the reason.
  QStringList withoutProjectClashes(const QStringList& ids);

 signals:
  void undoChanged();

 private:
  void append(const QList<Row>& rows);
  void resolveClashes();
  void forgetNotice();
  void keepForUndo(QList<std::pair<qsizetype, Row>> removed);
  void forgetUndo();
  void changed(qsizetype index);
  QVariant display(const Row& row, int column) const;
  QVariant toolTip(const Row& row, int column) const;
  QVariant description(const Row& row, int column) const;
  QString rowDetails(const Row& row) const;

  RunState& run_;
  QList<Row> rows_;
  QList<SortKey> sortKeys_{{SortField::status, Qt::AscendingOrder}};
  qint64 nextSerial_ = 0;
  ListUndo undo_;  // the last removal or clearing
};

}  // namespace tessel::app
