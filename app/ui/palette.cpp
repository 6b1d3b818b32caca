#include "ui/palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace tessel::app {

QColor panelGrey() { return QColor::fromRgbF(0.29f, 0.29f, 0.31f); }

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

QColor systemGreen() { return QColor(0x32, 0xd7, 0x4b); }
QColor systemOrange() { return QColor(0xff, 0x9f, 0x0a); }
QColor systemRed() { return QColor(0xff, 0x45, 0x3a); }

QColor statusColor(Status status) {
  switch (status) {
    case Status::ready: return white(0.8);
    case Status::converting: return white(0.6);
    case Status::done: return systemGreen();
    case Status::missing: return systemOrange();
    case Status::failed: return systemRed();
  }
  return white(0.8);
}

QFont textFont(TextStyle style) {
  QFont font = QApplication::font();
  switch (style) {
    case TextStyle::body: font.setPixelSize(13); break;
    case TextStyle::headline:
      font.setPixelSize(13);
      font.setBold(true);
      break;
    case TextStyle::caption: font.setPixelSize(11); break;
    case TextStyle::title3: font.setPixelSize(16); break;
    case TextStyle::callout: font.setPixelSize(12); break;
  }
  return font;
}

void padButton(QAbstractButton* button) {
  button->setStyleSheet(QStringLiteral("QPushButton { padding: 3px 12px; }"));
}

void applyDarkTheme(QApplication& app) {
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const QColor grey = panelGrey();
  QPalette palette;
  palette.setColor(QPalette::Window, grey);
  palette.setColor(QPalette::WindowText, white(0.92));
  palette.setColor(QPalette::Base, grey.darker(118));
  palette.setColor(QPalette::AlternateBase, grey.lighter(108));
  palette.setColor(QPalette::Text, white(0.92));
  palette.setColor(QPalette::Button, grey.lighter(135));
  palette.setColor(QPalette::ButtonText, white(0.92));
  palette.setColor(QPalette::ToolTipBase, QColor(0x2a, 0x2a, 0x2c));
  palette.setColor(QPalette::ToolTipText, white(0.92));
  palette.setColor(QPalette::PlaceholderText, white(0.4));
  palette.setColor(QPalette::Highlight, QColor(0x0a, 0x5f, 0xc8));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Light, grey.lighter(160));
  palette.setColor(QPalette::Midlight, grey.lighter(140));
  palette.setColor(QPalette::Mid, grey.darker(130));
  palette.setColor(QPalette::Dark, grey.darker(160));
  palette.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x12));
  palette.setColor(QPalette::Link, QColor(0x40, 0x9c, 0xff));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, white(0.35));
  palette.setColor(QPalette::Disabled, QPalette::Button, grey.lighter(115));
  app.setPalette(palette);
  app.setFont(textFont(TextStyle::body));
}

}  // namespace tessel::app
