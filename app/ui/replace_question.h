// The question before a run whose projects came from other presets: it lists them with where and
// when each was converted, and the user replaces them, keeps both or cancels the run.
#pragma once

#include <QDialog>
#include <QList>

#include "model/existing_projects.h"
#include "runner/conversion_runner.h"

class QTreeWidget;

namespace tessel::app {

class ReplaceQuestion : public QDialog {
  Q_OBJECT

 public:
  // Lists `existing`, which must not be empty; Keep Both is the default button, Escape cancels.
  ReplaceQuestion(const QList<ExistingProject>& existing, QWidget* parent);
  // Returns the user's answer: cancel until a button chose otherwise.
  ExistingChoice choice() const { return choice_; }
  // Returns the list of projects.
  QTreeWidget* list() const { return list_; }

 private:
  QTreeWidget* list_;
  ExistingChoice choice_ = ExistingChoice::cancel;
};

// Converts the ready rows with `runner`. When projects of the run in the output folder came from
// other presets, a ReplaceQuestion over `parent` asks first, and the run follows the answer; a
// project converted from the same preset is updated without a question.
void convertReadyAsking(QWidget* parent, ConversionRunner& runner);

}  // namespace tessel::app
