// The combo box read with its value: its accessible interface adds the text of the current choice
// to the widget's, and each new choice reaches screen readers as that text coming in.
#include "ui/choice_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "ui/palette.h"

namespace tessel::app {
namespace {

// The choice is the text, all of it selected as in an editable combo box: Orca speaks text that
// comes into the focused object when it is selected, which is how the new choice is heard.
class AccessibleChoice : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessibleChoice(ChoiceBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
#ifndef Q_OS_WIN
    // As Qt's own combo box: the name is the choice too, the label coming through its relation.
    if (kind == QAccessible::Name) return choice();
#endif
    if (kind == QAccessible::Value) return choice();
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = box()->view()->isVisible();
    return s;
  }

  // The list the choices pop up in is the box's one child, as Qt's list view takes the box as its
  // parent: screen readers follow the focus into it only when both sides agree.
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == box()->view() ? 0 : -1;
  }

  QStringList actionNames() const override { return QStringList{showMenuAction()} + QAccessibleWidget::actionNames(); }

  void doAction(const QString& action) override {
    if (action == showMenuAction()) return box()->showPopup();
    QAccessibleWidget::doAction(action);
  }

  QString text(int start, int end) const override { return choice().mid(start, end - start); }
  int characterCount() const override { return int(choice().size()); }
  int selectionCount() const override { return choice().isEmpty() ? 0 : 1; }
  void selection(int index, int* start, int* end) const override {
    *start = 0;
    *end = index == 0 ? characterCount() : 0;
  }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  ChoiceBox* box() const { return static_cast<ChoiceBox*>(widget()); }
  QString choice() const { return box()->currentText(); }
};

QAccessibleInterface* accessibleChoiceFor(const QString& className, QObject* object) {
  if (className != QLatin1String(ChoiceBox::staticMetaObject.className())) return nullptr;
  return new AccessibleChoice(static_cast<ChoiceBox*>(object));
}

}  // namespace

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
  static const bool installed = (QAccessible::installFactory(accessibleChoiceFor), true);
  (void)installed;
  connect(this, &QComboBox::currentTextChanged, this, &ChoiceBox::tellChoice);
}

void ChoiceBox::tellChoice() {
  const QString choice = currentText();
  if (choice == told_ || choice.isEmpty()) return;
  told_ = choice;
  // Told as text inserted, not as the old text deleted first: Orca says "Selection deleted" of
  // selected text that goes, before the new choice.
  QAccessibleTextInsertEvent inserted(this, 0, choice);
  QAccessible::updateAccessibility(&inserted);
}

void ChoiceBox::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  // The style sheet draws the button part flat, without the platform's arrow: a small triangle
  // in the text's colour takes its place.
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRectF button = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
  const QPointF c = button.center();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(isEnabled() ? white(0.85) : disabledText());
  painter.drawPolygon(QPolygonF{{c.x() - 4, c.y() - 2}, {c.x() + 4, c.y() - 2}, {c.x(), c.y() + 3}});
}

}  // namespace tessel::app
