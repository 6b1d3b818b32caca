// The rename dialog: the project name field with Rename and Cancel.
#include "ui/rename_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/palette.h"

namespace tessel::app {

// Only collects a name and renames nothing itself: the caller learns the choice from the dialog's
// result and reads text() while the dialog still exists.
RenameDialog::RenameDialog(const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("renameDialog"));
  setWindowTitle(QStringLiteral("Rename preset"));
  setModal(true);
  auto* title = new QLabel(QStringLiteral("Rename preset"), this);
  title->setFont(textFont(TextStyle::headline));
  auto* message = new QLabel(QStringLiteral("The Live project will use this name."), this);
  message->setFont(textFont(TextStyle::callout));
  field_ = new QLineEdit(text, this);
  field_->setObjectName(QStringLiteral("renameField"));
  field_->setPlaceholderText(QStringLiteral("Project name"));
  field_->setAccessibleName(QStringLiteral("Project name"));
  field_->setAccessibleDescription(QStringLiteral("The Live project will use this name."));
  // With the old name selected, the first key typed replaces it.
  field_->selectAll();
  field_->setMinimumWidth(260);

  auto* buttons = new QDialogButtonBox(this);
  // The role, not the label, ties a button to the box's accepted or rejected signal, and lets the
  // box order the buttons as the platform does.
  QPushButton* rename = buttons->addButton(QStringLiteral("Rename"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // Enter in the name field presses Rename.
  rename->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 16);
  column->setSpacing(8);
  column->addWidget(title);
  column->addWidget(message);
  column->addSpacing(4);
  column->addWidget(field_);
  column->addSpacing(8);
  column->addWidget(buttons);
}

// Returns the field as typed, with any spaces around it and possibly empty; after Cancel it still
// holds the edited text, so the result has to be checked first.
QString RenameDialog::text() const { return field_->text(); }

}  // namespace tessel::app
