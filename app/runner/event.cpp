#include "runner/event.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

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

Row withResult(Row row, const QJsonObject& event) {
  row.pads = countOf(event.value(u"pads"));
  row.scenes = countOf(event.value(u"scenes"));
  row.missing = countOf(event.value(u"missing"));
  row.tempo = stringOf(event.value(u"tempo")).value_or(QString());
  row.silent = stringCount(event.value(u"no_sound"));
  row.out = stringOf(event.value(u"out"));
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
  return event.value(u"name").isString() && event.value(u"status") == QJsonValue(QStringLiteral("converting"));
}

void applyEvent(Converter& converter, const QJsonObject& event) {
  const std::optional<QString> name = stringOf(event.value(u"name"));
  if (!name) {
    converter.setNotice(stringOf(event.value(u"error")));
    return;
  }
  const qsizetype index = converter.indexOf(*name);
  Row row;
  if (index >= 0) {
    row = converter.rows()[index];
  } else {
    row.id = *name;
  }
  if (isConvertingEvent(event)) {
    row = row.resetTo(Status::converting);
  } else if (event.value(u"ok") == QJsonValue(true)) {
    row = withResult(row, event);
  } else {
    row.status = Status::failed;
    row.error = stringOf(event.value(u"error"));
  }
  converter.storeRow(row);
}

}  // namespace tessel::app
