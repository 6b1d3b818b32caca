// The app's colours, text styles and dark Fusion theme, chosen so every text reaches 4.5:1 on what it is drawn on.
#include "ui/palette.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QToolTip>

namespace tessel::app {

QColor panelGrey() { return QColor::fromRgbF(0.29f, 0.29f, 0.31f); }

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// The system colours of the dark appearance, lightened where they would not reach 4.5:1 on the panel.
QColor systemGreen() { return QColor(0x32, 0xd7, 0x4b); }
QColor systemOrange() { return QColor(0xff, 0xb3, 0x40); }
QColor systemRed() { return QColor(0xff, 0xa5, 0x9c); }
QColor accent() { return QColor(0x4a, 0xa3, 0xff); }
QColor accentFill() { return QColor(0x0a, 0x64, 0xd0); }
QColor selectionBlue() { return QColor(0x1a, 0x36, 0x5d); }
QColor tooltipGrey() { return QColor(0x2a, 0x2a, 0x2c); }

QColor dimText() { return white(0.7); }

QColor statusColor(Status status) {
  switch (status) {
    case Status::ready:
      return white(0.8);
    case Status::converting:
      return white(0.65);
    case Status::done:
      return systemGreen();
    case Status::missing:
      return systemOrange();
    case Status::failed:
      return systemRed();
  }
  return white(0.8);
}

QFont textFont(TextStyle style) {
  QFont font = QApplication::font();
  switch (style) {
    case TextStyle::body:
      font.setPixelSize(13);
      break;
    case TextStyle::headline:
      font.setPixelSize(13);
      font.setBold(true);
      break;
    case TextStyle::caption:
      font.setPixelSize(11);
      break;
    case TextStyle::title3:
      font.setPixelSize(16);
      break;
    case TextStyle::callout:
      font.setPixelSize(12);
      break;
  }
  return font;
}

// Buttons drawn in the palette's button colours, with room around their text as the platform's
// own buttons have; buttons and text fields get a 2 px ring in the accent colour while they have
// the keyboard focus.
QString buttonStyle() {
  return QStringLiteral(
             "QPushButton { background: palette(button); color: palette(button-text);"
             "  border: 1px solid rgba(255,255,255,0.1); border-radius: 5px; padding: 3px 12px; min-height: 16px; }"
             "QPushButton:hover { background: palette(midlight); }"
             "QPushButton:pressed { background: palette(mid); }"
             "QPushButton:disabled { background: palette(button); color: palette(button-text); }"
             "QPushButton:focus { border: 2px solid %1; padding: 2px 11px; }"
             "QLineEdit { background: palette(base); border: 1px solid rgba(255,255,255,0.2); border-radius: 4px;"
             "  padding: 2px 4px; }"
             "QLineEdit:focus { border: 2px solid %1; padding: 1px 3px; }")
      .arg(accent().name());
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
  palette.setColor(QPalette::ToolTipBase, tooltipGrey());
  palette.setColor(QPalette::ToolTipText, white(0.92));
  palette.setColor(QPalette::PlaceholderText, white(0.65));
  palette.setColor(QPalette::Highlight, selectionBlue());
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
  QToolTip::setPalette(palette);  // tooltips follow the dark palette, not the platform's
  app.setFont(textFont(TextStyle::body));
  app.setStyleSheet(buttonStyle());
}

}  // namespace tessel::app
