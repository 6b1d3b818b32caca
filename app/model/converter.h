// The conversion list as an item model: the one owner of the rows, the running flag and the
// one-line notice. Views show it as a table with the columns Status, Preset, Pads, Scenes, BPM,
// Missing and the "Open in Live" column; the list operations keep the model's contract, so
// selections and current rows survive changes and sorting.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "model/row.h"
#include "model/row_sort.h"

namespace tessel::app {

class Converter : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column {
    statusColumn,
    presetColumn,
    padsColumn,
    scenesColumn,
    bpmColumn,
    missingColumn,
    openColumn,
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
  };

  // The notice for presets brought in while a conversion runs.
  static inline const QString kAddWhileRunning =
      QStringLiteral("Presets can be added once the conversion has ended; drop them again then.");

  explicit Converter(QObject* parent = nullptr);

  // Returns the field column `column` sorts by, or nothing for the unsortable last column.
  static std::optional<SortField> sortField(int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Returns the list in display order.
  const QList<Row>& rows() const { return rows_; }
  // Returns true while a converter process runs.
  bool running() const { return running_; }
  // Returns the message for the user, if there is one.
  const std::optional<QString>& notice() const { return notice_; }
  // Returns the index of the row whose id equals `id`, or -1.
  qsizetype indexOf(const QString& id) const;
  // Returns the number of rows waiting to be converted.
  int readyCount() const;
  // Returns the number of rows the convert button takes up: ready, failed and missing samples.
  int convertibleCount() const;
  // Returns the run's progress: the preset being converted (1-based, 0 before the first) and the run's size.
  std::pair<int, int> progress() const { return progress_; }

  // Adds one ready row per preset folder found in `locations`, skipping folder names already listed.
  // Refused with a notice while a conversion runs.
  void add(const QStringList& locations);
  // Removes the rows whose ids are in `ids`.
  void remove(const QSet<QString>& ids);
  // Sets or clears the project name of row `id`; a converted row becomes ready again. A name
  // another row's project already has is refused: the notice says so and nothing changes.
  // Returns false when refused or ignored.
  bool rename(const QString& id, const QString& newName);
  // Empties the list.
  void clear();
  // Returns true while the last removal or clearing can be undone: until the list changes otherwise.
  bool canUndo() const { return !removed_.isEmpty(); }
  // Puts the rows of the last removal or clearing back where they were.
  void undo();
  // Reorders the list in place by `keys`, stably.
  void sortBy(const QList<SortKey>& keys);

  // Stores `row` over the row with its id, or appends it when there is none.
  void storeRow(const Row& row);
  // Sets the running flag.
  void setRunning(bool running);
  // Sets the run's progress: preset `current` of `total`.
  void setProgress(int current, int total);
  // Marks failed, with help text `error`, every row still converting and every row whose id is in `ids`
  // and that is still waiting (ready, or failed or missing samples from an earlier run).
  // `stopped`: the user stopped the run, which the rows then say.
  void failUnfinished(const QSet<QString>& ids, const QString& error, bool stopped = false);
  // Returns `ids` without the rows whose project folder an earlier row of `ids` would also write;
  // those are marked failed with the reason.
  QStringList withoutProjectClashes(const QStringList& ids);
  // Sets or clears the notice.
  void setNotice(const std::optional<QString>& notice);

 signals:
  void runningChanged(bool running);
  void progressChanged();
  void noticeChanged();
  void undoChanged();

 private:
  void append(const QList<Row>& rows);
  void resolveClashes();
  void keepForUndo(QList<std::pair<qsizetype, Row>> removed);
  void forgetUndo();
  void changed(qsizetype index);
  QVariant display(const Row& row, int column) const;
  QVariant toolTip(const Row& row, int column) const;
  QVariant description(const Row& row, int column) const;

  QList<Row> rows_;
  bool running_ = false;
  std::pair<int, int> progress_{0, 0};
  std::optional<QString> notice_;
  qint64 nextSerial_ = 0;
  QList<std::pair<qsizetype, Row>> removed_;  // the rows the last removal took, each with its place, ascending
};

}  // namespace tessel::app
