// A converted preset's pads as the Blackbox lays them out: four rows A to D of four pads 1 to 4,
// each with its sample's name, how it plays in Live, whether its sample is missing, and the notes
// about it; named for screen readers as "A1 Kick, one-shot".
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <array>

#include "model/row.h"

namespace tessel::app {

class KitModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Role {
    labelRole = Qt::UserRole,  // "A1"
    playsRole,                 // "one-shot", …; empty for a pad without a sample
    missingRole,               // bool
    rackRole,                  // bool: plays in the kit's Drum Rack
  };

  explicit KitModel(QObject* parent = nullptr);

  // Shows the pads of `kit`, each with the `notes` about it; pads it does not list are empty.
  void setKit(const QList<KitPad>& kit, const QList<Note>& notes);
  // Returns true when no pad has a sample.
  bool isEmpty() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::array<KitPad, 16> pads_;
  std::array<QStringList, 16> notes_;  // of each pad
};

}  // namespace tessel::app
