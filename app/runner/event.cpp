// Decoding the converter's event lines and applying them to the row they are about.
#include "runner/event.h"

#include <QDir>
#include <string_view>

#include "model/notices.h"

namespace tessel::app {
namespace {

// Turns one converter output line into a RunEvent and folds it into the row list or the run's
// notice. parseEvent does the decoding; applyEvent then asks eventRowId which row is meant, takes
// a copy of it, rewrites the copy through withResult, withFailure or a reset to converting, and
// stores it back. An event that yields no id goes to Notices instead.
QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

std::optional<QString> text(const std::optional<std::string>& utf8) {
  return utf8.transform([](const std::string& value) { return QString::fromStdString(value); });
}

// Returns a count of the converter as the row keeps it: 0 when it does not fit.
qint64 countOf(std::uint64_t count) { return count <= std::uint64_t(INT64_MAX) ? qint64(count) : 0; }

// Works on its own copy of the row, so nothing shows in the list until applyEvent stores it.
Row withResult(Row row, const ResultEvent& event) {
  row.pads = countOf(event.pads);
  row.scenes = countOf(event.scenes);
  row.missing = countOf(event.missing);
  row.tempo = text(event.tempo);
  row.silent = qint64(event.no_sound.size());
  // The converter writes the system's own separators; the app keeps paths in Qt's form.
  row.out = text(event.out).transform([](const QString& out) { return QDir::fromNativeSeparators(out); });
  // Notes and kit are appended to below, so they are emptied first; otherwise a second result for
  // the same row would add to the earlier one.
  row.notes.clear();
  for (const EventNote& note : event.notes) row.notes.append({text(note.pad), text(note.text)});
  row.kit.clear();
  for (const EventPad& pad : event.kit)
    row.kit.append({text(pad.pad), text(pad.name), text(pad.plays), pad.missing, pad.rack});
  // Removes what an earlier failure left, so a row that now succeeds carries no old error.
  row.error.reset();
  row.errorKind = ErrorKind::other;
  row.errorOffset.reset();
  // Uses the count as the row keeps it: 3 missing gives Status::missing, 0 gives Status::done.
  row.status = row.missing > 0 ? Status::missing : Status::done;
  return row;
}

Row withFailure(const Row& before, const FailureEvent& event) {
  Row row = before.resetTo(Status::failed);
  row.error = text(event.error);
  row.errorKind = event.kind;
  row.errorOffset = event.offset;
  return row;
}

}  // namespace

std::optional<RunEvent> parseEvent(const QByteArray& line) {
  return read_run_event(std::string_view(line.constData(), std::size_t(line.size())));
}

bool isConvertingEvent(const RunEvent& event) { return std::holds_alternative<ConvertingEvent>(event); }

std::optional<QString> eventRowId(const RunEvent& event, const QStringList& runIds) {
  return std::visit(
      [&](const auto& about) -> std::optional<QString> {
        if constexpr (std::is_same_v<std::decay_t<decltype(about)>, RunNoticeEvent>) {
          return std::nullopt;
        } else {
          // With three ids, index 2 picks the last one, while index 3 falls back to the name. An
          // empty runIds makes every event go by its name.
          if (about.index && *about.index < std::size_t(runIds.size())) return runIds[qsizetype(*about.index)];
          return text(about.name);
        }
      },
      event);
}

void applyEvent(RunList& list, RunState& run, const RunEvent& event, const QStringList& runIds) {
  const std::optional<QString> id = eventRowId(event, runIds);
  // A failure that resolves to no row also lands here, so its error becomes the notice.
  if (!id) {
    const auto* failure = std::get_if<FailureEvent>(&event);
    const auto* notice = std::get_if<RunNoticeEvent>(&event);
    Notices(run).converterSaid(text(failure ? failure->error : notice ? notice->error : std::nullopt));
    return;
  }
  std::optional<Row> listed = list.row(*id);
  if (!listed) return;  // about a row the list no longer has
  Row& row = *listed;
  if (isConvertingEvent(event))
    row = row.resetTo(Status::converting);
  else if (const auto* result = std::get_if<ResultEvent>(&event))
    row = withResult(row, *result);
  else if (const auto* failure = std::get_if<FailureEvent>(&event))
    row = withFailure(row, *failure);
  // The row was edited as a copy, so without this the list would keep its old state.
  list.storeRow(row);
}

}  // namespace tessel::app
