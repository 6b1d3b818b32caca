// A converted preset's pads as the Blackbox lays them out: four rows A to D of four pads 1 to 4,
// each with its sample's name, how it plays in Live, whether its sample is missing, and the notes
// about it; named for screen readers as "A1 Kick, one-shot".
#pragma once

#include <QAbstractTableModel>
#include <QVariantList>
#include <array>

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

  // Shows the pads of `kit` (as Converter::kitRole gives them); pads it does not list are empty.
  void setKit(const QVariantList& kit);
  // Returns true when no pad has a sample.
  bool isEmpty() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Pad {
    QString name;
    QString plays;
    bool missing = false;
    bool rack = false;
    QStringList notes;
  };
  std::array<Pad, 16> pads_;
};

}  // namespace tessel::app
