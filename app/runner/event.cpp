// Decoding the converter's event lines and applying them to the row they are about.
#include "runner/event.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

#include "model/notices.h"

namespace tessel::app {
namespace {

// Returns the value as a whole number that fits 64 bits, otherwise 0.
qint64 countOf(const QJsonValue& value) { return value.isDouble() ? value.toInteger(0) : 0; }

std::optional<QString> stringOf(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  return value.toString();
}

// Returns the number of entries of an array of strings, otherwise 0.
qint64 stringCount(const QJsonValue& value) {
  if (!value.isArray()) return 0;
  const QJsonArray items = value.toArray();
  const bool allStrings = std::ranges::all_of(items, [](const QJsonValue& item) { return item.isString(); });
  return allStrings ? items.size() : 0;
}

// Returns the notes of a result: objects with a "text" and, for a pad's note, a "pad"; others are skipped.
QList<Note> notesOf(const QJsonValue& value) {
  QList<Note> notes;
  for (const QJsonValue& item : value.toArray()) {
    const QJsonObject note = item.toObject();
    const std::optional<QString> text = stringOf(note.value(u"text"));
    if (!text) continue;
    notes.append({stringOf(note.value(u"pad")).value_or(QString()), *text});
  }
  return notes;
}

// Returns the pads of a result: objects with a string "pad"; others are skipped.
QList<KitPad> kitOf(const QJsonValue& value) {
  QList<KitPad> kit;
  for (const QJsonValue& item : value.toArray()) {
    const QJsonObject pad = item.toObject();
    const std::optional<QString> label = stringOf(pad.value(u"pad"));
    if (!label) continue;
    kit.append({*label, stringOf(pad.value(u"name")).value_or(QString()),
                stringOf(pad.value(u"plays")).value_or(QString()), pad.value(u"missing").toBool(false),
                pad.value(u"rack").toBool(false)});
  }
  return kit;
}

Row withResult(Row row, const QJsonObject& event) {
  row.pads = countOf(event.value(u"pads"));
  row.scenes = countOf(event.value(u"scenes"));
  row.missing = countOf(event.value(u"missing"));
  row.tempo = stringOf(event.value(u"tempo")).value_or(QString());
  row.silent = stringCount(event.value(u"no_sound"));
  // The converter writes the system's own separators; the app keeps paths in Qt's form.
  row.out = stringOf(event.value(u"out")).transform([](const QString& out) { return QDir::fromNativeSeparators(out); });
  row.notes = notesOf(event.value(u"notes"));
  row.kit = kitOf(event.value(u"kit"));
  row.error.reset();
  row.status = row.missing > 0 ? Status::missing : Status::done;
  return row;
}

}  // namespace

std::optional<QJsonObject> parseEvent(const QByteArray& line) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  return document.object();
}

bool isConvertingEvent(const QJsonObject& event) {
  return event.value(u"status") == QJsonValue(QStringLiteral("converting")) &&
         (event.value(u"name").isString() || event.value(u"index").isDouble());
}

std::optional<QString> eventRowId(const QJsonObject& event, const QStringList& runIds) {
  if (const QJsonValue index = event.value(u"index"); index.isDouble()) {
    const qint64 position = index.toInteger(-1);
    if (position >= 0 && position < runIds.size()) return runIds[position];
  }
  return stringOf(event.value(u"name"));
}

void applyEvent(RunList& list, RunState& run, const QJsonObject& event, const QStringList& runIds) {
  const std::optional<QString> id = eventRowId(event, runIds);
  if (!id) {
    Notices(run).converterSaid(stringOf(event.value(u"error")));
    return;
  }
  std::optional<Row> listed = list.row(*id);
  if (!listed) return;  // about a row the list no longer has
  Row& row = *listed;
  if (isConvertingEvent(event)) {
    row = row.resetTo(Status::converting);
  } else if (event.value(u"ok") == QJsonValue(true)) {
    row = withResult(row, event);
  } else {
    row = row.resetTo(Status::failed);
    row.error = stringOf(event.value(u"error"));
  }
  list.storeRow(row);
}

}  // namespace tessel::app
