// The conversion list: the one owner of the rows, the running flag and the one-line notice.
// Every change is announced through signals shaped like a Qt item model's, so views can
// follow rows without resetting their selection.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "model/row.h"
#include "model/row_sort.h"

namespace tessel::app {

class Converter : public QObject {
  Q_OBJECT

 public:
  explicit Converter(QObject* parent = nullptr);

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
  // Returns the number of rows the convert button starts: ready rows and failed ones, which are tried again.
  int convertibleCount() const;
  // Returns the run's progress: the preset being converted (1-based, 0 before the first) and the run's size.
  std::pair<int, int> progress() const { return progress_; }

  // Adds one ready row per preset folder found in `locations`, skipping folder names already listed.
  void add(const QStringList& locations);
  // Returns the preset folders found in `location`: itself, its children, or the children of its Presets.
  static QStringList findPresets(const QString& location);
  // Removes the rows whose ids are in `ids`.
  void remove(const QSet<QString>& ids);
  // Sets or clears the project name of row `id`; a converted row becomes ready again.
  void rename(const QString& id, const QString& newName);
  // Empties the list.
  void clear();
  // Reorders the list in place by `keys`, stably.
  void sort(const QList<SortKey>& keys);

  // Stores `row` over the row with its id, or appends it when there is none.
  void storeRow(const Row& row);
  // Sets the running flag.
  void setRunning(bool running);
  // Sets the run's progress: preset `current` of `total`.
  void setProgress(int current, int total);
  // Marks failed, with help text `error`, every row still converting and every ready row whose id is in `ids`.
  void failUnfinished(const QSet<QString>& ids, const QString& error);
  // Sets or clears the notice.
  void setNotice(const std::optional<QString>& notice);

 signals:
  void rowsAboutToBeInserted(int first, int last);
  void rowsInserted();
  void rowsAboutToBeRemoved(int first, int last);
  void rowsRemoved();
  void rowChanged(int index);
  void layoutAboutToBeChanged();
  void layoutChanged();
  void runningChanged(bool running);
  void progressChanged();
  void noticeChanged();

 private:
  void append(const QList<Row>& rows);

  QList<Row> rows_;
  bool running_ = false;
  std::pair<int, int> progress_{0, 0};
  std::optional<QString> notice_;
};

}  // namespace tessel::app
