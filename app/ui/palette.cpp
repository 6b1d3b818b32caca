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
// Light enough for 3:1 against the window, every button fill (the blue one too) and the selection.
QColor accent() { return QColor(0xb3, 0xd7, 0xff); }
QColor accentFill() { return QColor(0x0a, 0x64, 0xd0); }
QColor buttonFill() { return QColor(0x5d, 0x5d, 0x64); }
QColor buttonHoverFill() { return QColor(0x6a, 0x6a, 0x72); }
QColor buttonPressedFill() { return QColor(0x3c, 0x3c, 0x41); }
// A disabled control keeps an outline the eye finds (3:1) around text that is dimmed yet readable.
QColor disabledOutline() { return white(0.5); }
QColor disabledText() { return white(0.64); }
QColor selectionBlue() { return QColor(0x1a, 0x36, 0x5d); }
QColor tooltipGrey() { return QColor(0x2a, 0x2a, 0x2c); }

QColor dimText() { return white(0.7); }

QString cssColor(const QColor& color) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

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

// One flat look for every button, push or tool: a solid fill with room around the text as the
// platform's own buttons have, lighter under the pointer and darker while pressed; disabled, no fill
// but an outline and dimmed text. Focus shows as one 2 px ring (no dotted rectangle besides), on
// buttons and text fields alike.
QString buttonStyle() {
  return QStringLiteral(
             "QPushButton, QToolButton { background: %2; color: %5; outline: none;"
             "  border: 1px solid rgba(255,255,255,0.12); border-radius: 5px; padding: 3px 12px; min-height: 16px; }"
             "QToolButton { padding: 2px 8px; min-height: 14px; }"
             "QToolButton[popupMode=\"1\"] { padding-right: 20px; }"
             "QToolButton::menu-button { border: none; border-left: 1px solid rgba(255,255,255,0.3); width: 16px; }"
             "QPushButton:hover, QToolButton:hover { background: %3; }"
             "QPushButton:pressed, QToolButton:pressed { background: %4; }"
             "QPushButton:disabled, QToolButton:disabled { background: transparent; color: %7;"
             "  border: 1px solid %6; }"
             "QPushButton:focus { border: 2px solid %1; padding: 2px 11px; }"
             "QToolButton:focus { border: 2px solid %1; padding: 1px 7px; }"
             "QLineEdit { background: palette(base); border: 1px solid rgba(255,255,255,0.2); border-radius: 4px;"
             "  padding: 2px 4px; }"
             "QLineEdit:focus { border: 2px solid %1; padding: 1px 3px; }"
             "QComboBox { background: %2; color: %5; border: 1px solid rgba(255,255,255,0.12); border-radius: 5px;"
             "  padding: 2px 8px; min-height: 16px; }"
             "QComboBox::drop-down { border: none; border-left: 1px solid rgba(255,255,255,0.3); width: 16px; }"
             "QComboBox:hover { background: %3; }"
             "QComboBox:focus { border: 2px solid %1; padding: 1px 7px; }"
             "QComboBox:disabled { background: transparent; color: %7; border: 1px solid %6; }")
      .arg(accent().name(), buttonFill().name(), buttonHoverFill().name(), buttonPressedFill().name(),
           cssColor(white(0.95)), cssColor(disabledOutline()), cssColor(disabledText()));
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
  palette.setColor(QPalette::Button, buttonFill());
  palette.setColor(QPalette::ButtonText, white(0.92));
  palette.setColor(QPalette::ToolTipBase, tooltipGrey());
  palette.setColor(QPalette::ToolTipText, white(0.92));
  palette.setColor(QPalette::PlaceholderText, white(0.65));
  palette.setColor(QPalette::Highlight, selectionBlue());
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Light, grey.lighter(160));
  palette.setColor(QPalette::Midlight, buttonHoverFill());
  palette.setColor(QPalette::Mid, grey.darker(130));
  palette.setColor(QPalette::Dark, grey.darker(160));
  palette.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x12));
  palette.setColor(QPalette::Link, QColor(0x40, 0x9c, 0xff));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabledText());
  palette.setColor(QPalette::Disabled, QPalette::Button, grey);
  app.setPalette(palette);
  QToolTip::setPalette(palette);  // tooltips follow the dark palette, not the platform's
  app.setFont(textFont(TextStyle::body));
  app.setStyleSheet(buttonStyle());
}

}  // namespace tessel::app
