// The app's notices in its words, each written into the run's state.
#include "model/notices.h"

#include <QDir>
#include <QFileInfo>

#include "driver/app_protocol.h"
#include "model/quoted.h"

namespace tessel::app {

// An empty optional removes the notice, whereas an empty string would still be one.
void Notices::clear() { run_.setNotice(std::nullopt); }

void Notices::addWhileRunning() { run_.setNotice(kAddWhileRunning); }

void Notices::noPresetFound() {
  // The converter's words for a run that found nothing, so both programs say the same.
  run_.setNotice(QString::fromUtf8(kNothingFound.data(), qsizetype(kNothingFound.size())));
}

// `title` is used only when `count` is 1; for more presets the text gives the number alone, as in
// "These 3 presets are in the list already: nothing added."
void Notices::alreadyListed(qsizetype count, const QString& title) {
  const QString what =
      count == 1 ? quoted(title) + QStringLiteral(" is") : QStringLiteral("These %1 presets are").arg(count);
  run_.setNotice(QStringLiteral("%1 in the list already: nothing added.").arg(what));
}

void Notices::removed(const ListUndo::Taken& taken) {
  // first() is reached only when there is exactly one row, so an empty list is never read from.
  // One row is named by its title, four become "4 presets".
  const qsizetype count = taken.size();
  const QString what = count == 1 ? quoted(taken.first().second.title()) : QStringLiteral("%1 presets").arg(count);
  run_.setNotice(QStringLiteral("Removed %1 from the list.").arg(what));
}

void Notices::renameRefused(const QString& title, const QString& projectName) {
  // Both texts go into a single arg() call, which fills the two places in one pass. With chained
  // calls, a title containing "%2" would itself be filled with the project name.
  run_.setNotice(QStringLiteral("%1 is not renamed: another preset in the list is saved as %2.")
                     .arg(quoted(title), quoted(projectName)));
}

void Notices::converterMissing() { run_.setNotice(QStringLiteral("The converter is missing from the app.")); }

// The reason is appended rather than passed through arg(), so percent signs in it stay as they
// are.
void Notices::converterNotStarted(const QString& reason) {
  run_.setNotice(QStringLiteral("Could not start the converter: ") + reason);
}

// Passes the optional on unchanged, so a call without text clears the notice just as clear() does.
void Notices::converterSaid(const std::optional<QString>& text) { run_.setNotice(text); }

void Notices::folderNotOpened(const QString& folder) {
  // The path is shown with the platform's own separators, backslashes on Windows.
  run_.setNotice(QStringLiteral("Could not open %1: the folder does not exist yet or cannot be shown.")
                     .arg(quoted(QDir::toNativeSeparators(folder))));
}

void Notices::setNotOpened(const QString& setPath, const std::optional<QString>& liveName) {
  const QString set = quoted(QFileInfo(setPath).fileName());
  // The file is checked first, so a set that has gone is reported as such whether or not a Live
  // was found. Only then does `liveName` choose the text, and it is dereferenced only in the
  // branch where it holds a value.
  run_.setNotice(!QFileInfo(setPath).isFile()
                     ? QStringLiteral("Could not open %1: the set is no longer where it was saved.").arg(set)
                 : liveName ? QStringLiteral("Could not open %1 in %2.").arg(set, *liveName)
                            : QStringLiteral("Could not open %1: no Ableton Live 11 or later was found.").arg(set));
}

void Notices::notShown(const QString& path) {
  run_.setNotice(QStringLiteral("Could not show %1 in the file manager.").arg(quoted(QDir::toNativeSeparators(path))));
}

}  // namespace tessel::app
