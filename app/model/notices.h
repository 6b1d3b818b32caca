// The one writer of the run's notice: each thing the app tells the user in its one line (a
// removal, a refusal, a converter or a set that cannot be started or opened), in its words, and
// the clearing of the line when what it said no longer holds.
#pragma once

#include <QString>
#include <optional>

#include "model/list_undo.h"
#include "model/run_state.h"

namespace tessel::app {

class Notices {
 public:
  // Presets brought in while a conversion runs.
  static inline const QString kAddWhileRunning =
      QStringLiteral("Presets can be added once the conversion has ended; drop them again then.");

  // Writes the notice of `run`, which must outlive it.
  explicit Notices(RunState& run) : run_(run) {}

  // Clears the notice: what it said no longer holds.
  void clear();
  // Presets are brought in while a conversion runs.
  void addWhileRunning();
  // Presets were brought in, none of them found.
  void noPresetFound();
  // The `count` presets brought in are all in the list already; `title` names the one when one.
  void alreadyListed(qsizetype count, const QString& title);
  // The rows `taken` were removed from the list, and can be put back.
  void removed(const ListUndo::Taken& taken);
  // The row titled `title` is not renamed: another row is saved as `projectName`.
  void renameRefused(const QString& title, const QString& projectName);
  // The converter program is not beside the app.
  void converterMissing();
  // The converter could not be started, for `reason`.
  void converterNotStarted(const QString& reason);
  // The converter said `text` about the run as a whole; nothing said clears the notice.
  void converterSaid(const std::optional<QString>& text);
  // The output folder `folder` could not be opened.
  void folderNotOpened(const QString& folder);
  // The set at `setPath` could not be opened in the Live named `liveName`, or in none found.
  void setNotOpened(const QString& setPath, const std::optional<QString>& liveName);
  // The file manager could not show `path`.
  void notShown(const QString& path);

 private:
  RunState& run_;
};

}  // namespace tessel::app
