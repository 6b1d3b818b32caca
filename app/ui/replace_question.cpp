// The replace question: its texts, the list of projects and the three answers, and the run that
// follows them.
#include "ui/replace_question.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/quoted.h"
#include "runner/existing_check.h"
#include "ui/palette.h"

namespace tessel::app {

namespace {

// Returns the folder name of the project `existing` holds, as the list shows it.
QString projectName(const ExistingProject& existing) { return QFileInfo(existing.project).fileName(); }

// A single project is named in the sentence. For more, only the count appears, and the list below
// the message shows the names.
QString messageText(const QList<ExistingProject>& existing) {
  if (existing.size() == 1)
    return QStringLiteral("The output folder already holds %1, converted from another preset.")
        .arg(quoted(projectName(existing.front())));
  return QStringLiteral("The output folder already holds %1 projects of these names, converted from other presets.")
      .arg(existing.size());
}

// Builds the list the dialog shows, one item per project. The tree belongs to `parent`, and each
// item belongs to the tree because it is constructed with it, so nothing here needs deleting.
QTreeWidget* projectList(const QList<ExistingProject>& existing, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QStringLiteral("existingList"));
  list->setAccessibleName(QStringLiteral("Projects converted from other presets"));
  list->setHeaderLabels({QStringLiteral("Project"), QStringLiteral("Converted from"), QStringLiteral("On")});
  list->setRootIsDecorated(false);
  // Rows can't be selected because the answer applies to the whole list, yet the widget still
  // takes keyboard focus, so a long list can be scrolled with the keys.
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setFocusPolicy(Qt::StrongFocus);
  for (const ExistingProject& project : existing) {
    auto* item = new QTreeWidgetItem(list, {projectName(project), originText(project), convertedText(project)});
    // The cell shows only the last part of the path, so the tooltip gives the stored value in
    // full.
    item->setToolTip(0, project.project);
    item->setToolTip(1, originText(project));
  }
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list->setMinimumWidth(520);
  // The height follows the number of projects up to eight: one gives 40 + 24 = 64, three give 112,
  // and eight or more give 232, after which the list scrolls. The explicit template type is needed
  // because size() and the literal 8 have different types.
  list->setMaximumHeight(40 + 24 * int(std::min<qsizetype>(existing.size(), 8)));
  return list;
}

}  // namespace

ReplaceQuestion::ReplaceQuestion(const QList<ExistingProject>& existing, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("replaceQuestion"));
  setWindowTitle(QStringLiteral("Projects from other presets"));
  setAccessibleName(windowTitle());
  setModal(true);
  auto* title = new QLabel(QStringLiteral("Replace projects from other presets?"), this);
  title->setFont(textFont(TextStyle::headline));
  auto* message = new QLabel(messageText(existing), this);
  message->setObjectName(QStringLiteral("replaceMessage"));
  message->setWordWrap(true);
  message->setFont(textFont(TextStyle::callout));
  list_ = projectList(existing, this);
  // The example name is worked out from the first project, which is why the list must hold at
  // least one: front() has no valid result on an empty list.
  auto* choices = new QLabel(QStringLiteral("Replace writes the new sets over them. Keep Both saves each new "
                                            "project under a free name, such as %1.")
                                 .arg(quoted(freeProjectFolder(existing.front()))),
                             this);
  choices->setWordWrap(true);
  choices->setFont(textFont(TextStyle::callout));

  auto* buttons = new QDialogButtonBox(this);
  // Adds one button and ties it to its answer. The box's own accepted and rejected signals are not
  // connected, so the role only tells the box what kind of button it is, and the click handler
  // below is what closes the dialog.
  const auto answer = [this, buttons](const QString& text, const char* name, QDialogButtonBox::ButtonRole role,
                                      ExistingChoice choice, const QString& description) {
    QPushButton* button = buttons->addButton(text, role);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(text);
    button->setAccessibleDescription(description);
    // The choice is stored before the dialog closes, because accept() and reject() emit finished,
    // and the handler in convertReadyAsking reads choice() there. Escape reaches reject() without
    // passing through here and so leaves the initial cancel in place. `choice` is captured by
    // value since the parameter is gone by the time of a click.
    connect(button, &QPushButton::clicked, this, [this, choice] {
      choice_ = choice;
      choice == ExistingChoice::cancel ? reject() : accept();
    });
    return button;
  };
  answer(QStringLiteral("Replace"), "replaceButton", QDialogButtonBox::DestructiveRole, ExistingChoice::replace,
         QStringLiteral("Convert into the existing projects, replacing their sets"));
  QPushButton* keepBoth =
      answer(QStringLiteral("Keep Both"), "keepBothButton", QDialogButtonBox::AcceptRole, ExistingChoice::keepBoth,
             QStringLiteral("Convert into new projects under free names"));
  answer(QStringLiteral("Cancel"), "cancelButton", QDialogButtonBox::RejectRole, ExistingChoice::cancel,
         QStringLiteral("Convert nothing"));
  // Default and focus both go to Keep Both, so pressing Enter or Space right after the dialog
  // opens picks the answer that doesn't write over existing projects.
  keepBoth->setDefault(true);
  keepBoth->setFocus();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 16);
  column->setSpacing(8);
  column->addWidget(title);
  column->addWidget(message);
  column->addWidget(list_);
  column->addWidget(choices);
  column->addSpacing(8);
  column->addWidget(buttons);
}

// Takes the run's ids and arguments once, before any question, and passes on those same values
// afterwards, so the answer applies to the run the user was asked about.
void convertReadyAsking(QWidget* parent, ConversionRunner& runner) {
  const ConversionRunner::Run run = runner.readyRun();
  const QList<ExistingProject> existing =
      findExistingProjects(runner.converterPath(), runner.outputRoot(), run.arguments, run.ids);
  if (existing.isEmpty()) {
    runner.convert(run.arguments, run.ids);
    return;
  }
  // The dialog lives on the heap because open() returns at once, while the question is still on
  // screen. WA_DeleteOnClose then frees it, and that deletion is deferred, so `question` can still
  // be read in the finished handler.
  auto* question = new ReplaceQuestion(existing, parent);
  question->setAttribute(Qt::WA_DeleteOnClose);
  // finished comes after every answer, so a cancel also passes through argumentsAfter and convert.
  // `run` and `existing` are captured by value because this function has returned by then. With
  // the runner as context object, the connection ends if the runner is destroyed first.
  QObject::connect(question, &QDialog::finished, &runner, [question, &runner, run, existing] {
    runner.convert(argumentsAfter(question->choice(), run.arguments, run.ids, existing), run.ids);
  });
  question->open();
}

}  // namespace tessel::app
