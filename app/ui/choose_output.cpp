#include "ui/choose_output.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>

namespace tessel::app {

bool chooseOutput(QWidget* parent, OutputFolder& output) {
  const QString current = output.outputRoot();
  QDir().mkpath(current);  // so the dialog can open inside it; failing is harmless
  QFileDialog dialog(parent, QStringLiteral("Choose where Tessel saves the Live sets."), current);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save Here"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  output.store(dialog.selectedFiles().first());
  return true;
}

QStringList pickFolders(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Add presets"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
#ifndef Q_OS_MACOS
  // Qt's own dialog picks one folder at a time unless its views allow more.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
#endif
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace tessel::app
