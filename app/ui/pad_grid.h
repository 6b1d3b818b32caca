// The kit of the current preset as a 4 × 4 grid of pads beside the details: each pad's label,
// sample name and how it plays, a missing sample marked in orange; the arrows move between pads,
// and each pad is named for screen readers ("A1 Kick, one-shot") with its notes on hover and focus.
#pragma once

#include <QTableView>

namespace tessel::app {

class KitModel;

class PadGrid : public QTableView {
  Q_OBJECT

 public:
  explicit PadGrid(QWidget* parent = nullptr);

  // Shows the pads of the kit of the list row `row` is in (PresetList::kitRole, with the notes of
  // PresetList::noteListRole); hidden when no pad has a sample, as for no row at all.
  void showKit(const QModelIndex& row);
  // Returns the grid's model.
  KitModel* kit() const { return kit_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  static constexpr int kPadWidth = 100;
  static constexpr int kPadHeight = 32;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void showNotes(const QModelIndex& pad);

  KitModel* kit_;
};

}  // namespace tessel::app
