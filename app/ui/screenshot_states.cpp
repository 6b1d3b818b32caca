// The sample lists behind the screenshots and the window tests: ready, converting, converted, failed, with notes.
#include "ui/screenshot_states.h"

#include "model/notices.h"
#include "runner/conversion_runner.h"

namespace tessel::app {
namespace {

Row ready(const QString& id, const QString& name = {}) {
  Row row;
  row.id = id;
  row.path = QStringLiteral("/Volumes/BLACKBOX/Presets/") + id;
  row.name = name;
  return row;
}

// Returns the first `count` pads of a kit, the last `missing` of them without their sample.
QList<KitPad> kitOf(qint64 count, qint64 missing) {
  static const char* const names[] = {"Kick",     "Snare",     "Closed Hat", "Open Hat", "Clap", "Rim",
                                      "Low Tom",  "High Tom",  "Shaker",     "Crash",    "Bass", "Stab",
                                      "Vox Chop", "Pad Chord", "Break",      "Riser"};
  static const char* const plays[] = {"one-shot", "one-shot",    "one-shot",    "loop",     "one-shot",    "one-shot",
                                      "one-shot", "one-shot",    "loop",        "one-shot", "multisample", "one-shot",
                                      "slices",   "multisample", "audio clips", "loop"};
  QList<KitPad> kit;
  for (qint64 i = 0; i < count; ++i)
    kit.append({QChar(u'A' + int(i / 4)) + QString::number(i % 4 + 1), QString::fromLatin1(names[i]),
                QString::fromLatin1(plays[i]), i >= count - missing});
  return kit;
}

Row converted(const QString& id, qint64 pads, qint64 scenes, const QString& tempo, qint64 missing = 0,
              qint64 silent = 0) {
  Row row = ready(id);
  row.status = missing > 0 ? Status::missing : Status::done;
  row.pads = pads;
  row.scenes = scenes;
  row.tempo = tempo;
  row.missing = missing;
  row.silent = silent;
  row.out = QStringLiteral("/Music/Tessel/%1 Project/%1.als").arg(id);
  row.kit = kitOf(pads, missing);
  return row;
}

// Returns `row` converted as one Drum Rack: its sample pads (one-shot, loop) play in the rack.
Row asDrumRack(Row row) {
  for (KitPad& pad : row.kit) pad.rack = pad.plays == QStringLiteral("one-shot") || pad.plays == QStringLiteral("loop");
  return row;
}

Row failed(const QString& id, const QString& error) {
  Row row = ready(id);
  row.status = Status::failed;
  row.error = error;
  return row;
}

Row withNotes(Row row) {
  row.notes = {{QStringLiteral("A3"), QStringLiteral("gain +40 dB is above Live's +36 dB; set to +36 dB")},
               {{}, QStringLiteral("reverb settings are not carried over; the Reverb return keeps Live's defaults")}};
  return row;
}

}  // namespace

QStringList screenshotStates() {
  return {QStringLiteral("empty"),      QStringLiteral("notice"),  QStringLiteral("ready"),
          QStringLiteral("converting"), QStringLiteral("missing"), QStringLiteral("failed"),
          QStringLiteral("retry"),      QStringLiteral("notes"),   QStringLiteral("clash"),
          QStringLiteral("rack"),       QStringLiteral("stopped"), QStringLiteral("saved-elsewhere")};
}

bool stageState(const QString& name, PresetList& list, RunState& run) {
  QList<Row> rows;
  if (name == QStringLiteral("empty")) {
  } else if (name == QStringLiteral("notice")) {
    Notices(run).noPresetFound();
  } else if (name == QStringLiteral("ready")) {
    rows = {ready(QStringLiteral("Dusty Breaks")), ready(QStringLiteral("Glass Keys"), QStringLiteral("Night Drive")),
            ready(QStringLiteral("Tape Choir"))};
  } else if (name == QStringLiteral("converting")) {
    rows = {converted(QStringLiteral("Dusty Breaks"), 16, 4, QStringLiteral("92")),
            ready(QStringLiteral("Glass Keys"), QStringLiteral("Night Drive")), ready(QStringLiteral("Tape Choir"))};
    rows[1].status = Status::converting;
  } else if (name == QStringLiteral("missing")) {
    rows = {converted(QStringLiteral("Dusty Breaks"), 16, 4, QStringLiteral("92")),
            converted(QStringLiteral("Glass Keys"), 9, 2, QStringLiteral("120.5"), 2, 1),
            converted(QStringLiteral("Tape Choir"), 12, 8, QStringLiteral("76"))};
    rows[1].name = QStringLiteral("Night Drive");
  } else if (name == QStringLiteral("failed")) {
    rows = {converted(QStringLiteral("Dusty Breaks"), 16, 4, QStringLiteral("92")),
            converted(QStringLiteral("Glass Keys"), 9, 2, QStringLiteral("120.5"), 2, 1),
            failed(QStringLiteral("Tape Choir"), QStringLiteral("preset.xml: no element document"))};
  } else if (name == QStringLiteral("retry")) {
    // The converter crashed on the third preset of four: the last two wait to be tried again.
    const QString crashed = QStringLiteral("The converter stopped unexpectedly (signal 11).");
    rows = {converted(QStringLiteral("Dusty Breaks"), 16, 4, QStringLiteral("92")),
            converted(QStringLiteral("Glass Keys"), 9, 2, QStringLiteral("120.5")),
            failed(QStringLiteral("Tape Choir"), crashed), failed(QStringLiteral("Velvet Loops"), crashed)};
  } else if (name == QStringLiteral("notes")) {
    rows = {withNotes(converted(QStringLiteral("Dusty Breaks"), 16, 4, QStringLiteral("92"))),
            converted(QStringLiteral("Glass Keys"), 9, 2, QStringLiteral("120.5"), 2, 1),
            failed(QStringLiteral("Tape Choir"), QStringLiteral("preset.xml: no element document"))};
  } else if (name == QStringLiteral("clash")) {
    // Two folders named alike on two cards, and a third one disk folder away from them.
    rows = {ready(QStringLiteral("Twin Kit")), ready(QStringLiteral("Tape Choir")), ready(QStringLiteral("twin kit"))};
    rows[2].path = QStringLiteral("/Volumes/CARD2/Presets/twin kit");
  } else if (name == QStringLiteral("stopped")) {
    // Stopped on the second preset of three: the first converted, the third not reached.
    rows = {converted(QStringLiteral("Dusty Breaks"), 16, 4, QStringLiteral("92")),
            failed(QStringLiteral("Glass Keys"), ConversionRunner::kStopped), ready(QStringLiteral("Tape Choir"))};
    rows[1].stopped = true;
  } else if (name == QStringLiteral("saved-elsewhere")) {
    // The second "Twin Kit" went to the free name its clash was given, as "Keep Both" does too.
    rows = {converted(QStringLiteral("Twin Kit"), 16, 4, QStringLiteral("92")),
            converted(QStringLiteral("twin kit"), 9, 2, QStringLiteral("120"))};
    rows[1].path = QStringLiteral("/Volumes/CARD2/Presets/twin kit");
    rows[1].out = QStringLiteral("/Music/Tessel/twin kit 2 Project/twin kit.als");
  } else if (name == QStringLiteral("rack")) {
    rows = {asDrumRack(converted(QStringLiteral("Demo Kit"), 16, 4, QStringLiteral("120"))),
            converted(QStringLiteral("Tape Choir"), 12, 8, QStringLiteral("76"))};
  } else {
    return false;
  }
  for (const Row& row : rows) list.storeRow(row);
  if (name == QStringLiteral("converting")) {  // on the second preset of three
    run.start(3);
    run.advance();
    run.advance();
  }
  return true;
}

}  // namespace tessel::app
