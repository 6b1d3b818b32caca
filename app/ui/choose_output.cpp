// The folder dialogs: choosing the output folder and picking preset folders to add.
#include "ui/choose_output.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace tessel::app {
namespace {

// Qt's file dialog, which closes the completion list of its name field before it closes itself:
// left to close with the dialog, the list can leave the window under it inactive.
class FolderDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void done(int result) override {
    for (QCompleter* completer : findChildren<QCompleter*>())
      if (QWidget* list = completer->popup(); list->isVisible()) list->hide();
    QFileDialog::done(result);
  }
};

// Returns a folder dialog: the system's own on macOS, which follows the dark appearance by itself;
// elsewhere Qt's, which takes the window's dark palette and lets several folders be picked.
std::unique_ptr<QFileDialog> folderDialog(QWidget* parent, const QString& title, const QString& folder) {
  std::unique_ptr<QFileDialog> dialog = std::make_unique<FolderDialog>(parent, title, folder);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setOption(QFileDialog::DontUseNativeDialog, !usesNativeFileDialogs());
  // Only folders can be chosen, so the file type line of Qt's dialog has nothing to offer.
  for (const char* name : {"fileTypeLabel", "fileTypeCombo"})
    if (auto* line = dialog->findChild<QWidget*>(QLatin1String(name))) line->hide();
  return dialog;
}

// Shows `message` as the first line inside Qt's own dialog, above the folder views.
void addMessageLine(QFileDialog& dialog, const QString& message) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return;  // the system's dialog shows the title instead
  struct Placed {
    QLayoutItem* item;
    int row, column, rows, columns;
  };
  QList<Placed> placed;
  for (int i = grid->count() - 1; i >= 0; --i) {
    Placed p{nullptr, 0, 0, 0, 0};
    grid->getItemPosition(i, &p.row, &p.column, &p.rows, &p.columns);
    p.item = grid->takeAt(i);
    placed.append(p);
  }
  for (const Placed& p : placed) grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
  auto* label = new QLabel(message, &dialog);
  label->setObjectName(QStringLiteral("dialogMessage"));
  label->setWordWrap(true);
  grid->addWidget(label, 0, 0, 1, -1);
}

}  // namespace

bool usesNativeFileDialogs() {
#ifdef Q_OS_MACOS
  return true;
#else
  return false;
#endif
}

bool chooseOutput(QWidget* parent, OutputFolder& output) {
  const QString current = output.outputRoot();
  QDir().mkpath(current);  // so the dialog can open inside it; failing is harmless
  const QString message = QStringLiteral("Choose where Tessel saves the Live sets.");
  const std::unique_ptr<QFileDialog> dialog = folderDialog(parent, message, current);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Save Here"));
  addMessageLine(*dialog, message);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  output.store(dialog->selectedFiles().first());
  return true;
}

QStringList pickFolders(QWidget* parent) {
  const std::unique_ptr<QFileDialog> dialog = folderDialog(parent, QStringLiteral("Add presets"), QString());
  dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
  // Qt's own dialog picks one folder at a time unless its views allow more.
  for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (dialog->exec() != QDialog::Accepted) return {};
  return dialog->selectedFiles();
}

}  // namespace tessel::app
