// A combo box that screen readers read with its value: "Drum pads combo box, one Drum Rack" as the
// focus reaches it, and the new choice as the arrow keys change it. It draws its own arrow, as
// flat as the window's buttons.
#pragma once

#include <QComboBox>

namespace tessel::app {

// Qt's own accessible combo box offers its value neither as text nor as a selected child, the two
// places screen readers look for it, so they read only its label. This one also offers its
// current choice as its text, told anew whenever the choice changes.
class ChoiceBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ChoiceBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void tellChoice();

  QString told_;  // the choice screen readers last heard of
};

}  // namespace tessel::app
