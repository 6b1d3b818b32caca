// The window's header: logo, title and subtitle, spinner, and the add and convert (or stop) buttons.
#include "ui/header_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/announced_label.h"
#include "ui/palette.h"
#include "ui/spinner.h"

namespace tessel::app {
namespace {

// Returns the logo resource at 40 by 40 with rounded corners, or a null pixmap without one.
QPixmap roundedLogo(qreal devicePixelRatio) {
  const QPixmap source(QStringLiteral(":/logo.png"));
  if (source.isNull()) return {};
  QPixmap logo(QSize(40, 40) * devicePixelRatio);
  logo.setDevicePixelRatio(devicePixelRatio);
  logo.fill(Qt::transparent);
  QPainter p(&logo);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(0, 0, 40, 40), 9, 9);
  p.setClipPath(clip);
  p.drawPixmap(QRectF(0, 0, 40, 40), source, source.rect());
  return logo;
}

// The app's button look in the accent fill (white on it reaches 4.5:1 in every state); disabled and
// focused it is like every other button.
QString prominentStyle() {
  return QStringLiteral(
             "QPushButton { background: %1; color: white; border: 1px solid %1; }"
             "QPushButton:hover { background: #1a6fd6; }"
             "QPushButton:pressed { background: #0858b8; }"
             "QPushButton:focus { border: 2px solid %2; }"
             "QPushButton:disabled { background: transparent; color: %3; border: 1px solid %4; }")
      .arg(accentFill().name(), accent().name(), cssColor(disabledText()), cssColor(disabledOutline()));
}

}  // namespace

HeaderBar::HeaderBar(QWidget* parent) : QWidget(parent) {
  auto* logo = new QLabel(this);
  logo->setPixmap(roundedLogo(devicePixelRatioF()));
  logo->setVisible(!logo->pixmap().isNull());

  auto* title = new QLabel(QStringLiteral("Tessel"), this);
  title->setFont(textFont(TextStyle::headline));
  subtitle_ = new AnnouncedLabel(this);
  subtitle_->setObjectName(QStringLiteral("subtitle"));
  subtitle_->setFont(textFont(TextStyle::caption));
  QPalette dim = subtitle_->palette();
  dim.setColor(QPalette::WindowText, dimText());
  subtitle_->setPalette(dim);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(title);
  titles->addWidget(subtitle_);

  spinner_ = new Spinner(16, this);
  spinner_->setObjectName(QStringLiteral("spinner"));
  add_ = new QPushButton(QStringLiteral("Add presets\u2026"), this);
  add_->setObjectName(QStringLiteral("addButton"));
  convert_ = new QPushButton(this);
  convert_->setObjectName(QStringLiteral("convertButton"));
  convert_->setStyleSheet(prominentStyle());
  convert_->setDefault(true);
  connect(add_, &QPushButton::clicked, this, &HeaderBar::addRequested);
  add_->setAccessibleName(QStringLiteral("Add presets"));
  add_->setAccessibleDescription(
      QStringLiteral("Choose preset folders, a Presets folder or an SD card to add to the list"));
  convert_->installEventFilter(this);
  connect(convert_, &QPushButton::clicked, this, [this] {
    if (!convertUsable_) return;
    if (running_) return Q_EMIT stopRequested();
    Q_EMIT convertRequested();
  });

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 14, 14, 14);
  row->setSpacing(12);
  row->addWidget(logo);
  row->addLayout(titles);
  row->addStretch();
  row->addWidget(spinner_);
  row->addWidget(add_);
  row->addWidget(convert_);
}

void HeaderBar::announceSubtitle() { subtitle_->announce(); }

QString HeaderBar::convertLabel(int convertibleCount) {
  return convertibleCount < 2 ? QStringLiteral("Convert\u2026")
                              : QStringLiteral("Convert %1 presets\u2026").arg(convertibleCount);
}

QString HeaderBar::progressText(int current, int total) {
  // Before the first report the converter is already at work on the first preset.
  return QStringLiteral("Converting %1 of %2\u2026").arg(std::clamp(current, 1, total)).arg(total);
}

bool HeaderBar::isMilestone(int current, int total, qint64 sinceSaid) {
  if (total <= 0 || current < 1 || current > total) return false;
  if (current == 1) return true;
  const bool quarter = current * 4 / total != (current - 1) * 4 / total && current < total;
  return quarter && (sinceSaid < 0 || sinceSaid >= kProgressGap);
}

void HeaderBar::show(const QString& subtitle, int convertibleCount, bool running, bool stopping) {
  subtitle_->showText(subtitle, false);
  spinner_->setVisible(running);
  add_->setEnabled(!running);
  running_ = running;
  const QString text = stopping  ? QStringLiteral("Stopping\u2026")
                       : running ? QStringLiteral("Stop")
                                 : convertLabel(convertibleCount);
  convert_->setText(text);
  // Screen readers are told of a change of name or description even when it is none: only real
  // changes are made, or every step of a run would flood them.
  const QString description = running ? QStringLiteral("Stops the conversion; presets not reached stay ready")
                                      : QStringLiteral("Asks where to save, then converts the presets");
  if (convert_->accessibleName() != text) convert_->setAccessibleName(text);
  if (convert_->accessibleDescription() != description) convert_->setAccessibleDescription(description);
  convertUsable_ = (running && !stopping) || (!running && convertibleCount > 0);
  // Disabling the focused button would send the focus on to the next control, away from where the
  // user left it: it stays enabled, doing nothing, until the focus leaves it.
  convert_->setEnabled(convertUsable_ || convert_->hasFocus());
}

bool HeaderBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == convert_ && event->type() == QEvent::FocusOut && !convertUsable_) convert_->setEnabled(false);
  return QWidget::eventFilter(watched, event);
}

}  // namespace tessel::app
