// The modal "Rename preset" dialog: one text field for the project name.
#pragma once

#include <QDialog>

class QLineEdit;

namespace tessel::app {

class RenameDialog : public QDialog {
 public:
  // Opens with `text` in the field, all of it selected.
  RenameDialog(const QString& text, QWidget* parent);
  // Returns the text in the field.
  QString text() const;

 private:
  QLineEdit* field_;
};

}  // namespace tessel::app
