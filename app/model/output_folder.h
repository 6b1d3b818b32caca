// The folder the Live projects are written into: the "outputFolder" setting, its default
// Music/Tessel in the home folder, and the form in which it is shown; and how the sets written
// there lay out the drum pads, the "drumPads" setting.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

namespace tessel::app {

class OutputFolder {
 public:
  // Reads and writes the setting in `settings`, which must outlive this object.
  explicit OutputFolder(QSettings& settings) : settings_(settings) {}

  // Returns Music/Tessel inside the user's home folder, whatever the desktop calls its music folder.
  static QString defaultOutput();
  // Returns the stored folder exactly as stored, or defaultOutput() while none is stored.
  QString outputRoot() const;
  // Returns true when the user has confirmed a folder.
  bool isStored() const;
  // Stores `folder` as an absolute path without a trailing separator.
  void store(const QString& folder);
  // Returns `path` with the home folder at its start shown as "~".
  static QString displayForm(const QString& path, const QString& home);

  // Returns true when the pads that play as one note go into one Drum Rack (false, a track per
  // pad, while none is stored).
  bool drumRack() const;
  // Stores the drum pad layout.
  void storeDrumRack(bool drumRack);
  // Returns the converter's options for the stored layout: "--drum-rack" or none.
  QStringList converterOptions() const;

 private:
  QSettings& settings_;
};

}  // namespace tessel::app
