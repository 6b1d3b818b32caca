// The "Open in Live" button of a converted row, with the version menu when several Lives are installed.
#include "ui/open_in_live_button.h"

#include <QMenu>

#include "live/live_apps.h"

namespace tessel::app {

OpenInLiveButton::OpenInLiveButton(const QList<LiveApp>& apps, QWidget* parent) : QToolButton(parent) {
  setText(QStringLiteral("Open in Live"));
  setToolTip(openInLiveHelp(apps));
  setAccessibleDescription(openInLiveHelp(apps) + QStringLiteral(" From the keyboard: Ctrl+O, or the row's menu."));
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(false);
  setFocusPolicy(Qt::NoFocus);  // Tab goes past the table's rows; the keyboard opens sets with Ctrl+O
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
  connect(this, &QToolButton::clicked, this, [this] { Q_EMIT openRequested(std::nullopt); });
  if (apps.size() < 2) return;
  auto* menu = new QMenu(this);
  addVersionActions(menu, apps, this, [this](const LiveApp& app) { Q_EMIT openRequested(app); });
  setMenu(menu);
  setPopupMode(QToolButton::MenuButtonPopup);
}

}  // namespace tessel::app
