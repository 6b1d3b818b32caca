// WCAG 2.1 contrast ratios, and the table of what the window draws on what.
#include "ui/contrast.h"

#include <algorithm>
#include <cmath>

#include "model/status.h"
#include "ui/palette.h"

namespace tessel::app {
namespace {

// Computes how well two colours stand apart and lists the colour pairs to be measured.
// contrastRatio first flattens a translucent foreground onto its background with over, then weighs
// the linearised channels of both in relativeLuminance. drawnPairs only gathers the pairs with
// their minimum ratios; it measures nothing itself.
double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Returns `foreground` laid over the opaque `background`.
QColor over(const QColor& foreground, const QColor& background) {
  const double a = foreground.alphaF();
  const auto mix = [a](double f, double b) { return f * a + b * (1 - a); };
  // The result is opaque: white at alpha 0.5 over black becomes 0.5 in each channel.
  return QColor::fromRgbF(float(mix(foreground.redF(), background.redF())),
                          float(mix(foreground.greenF(), background.greenF())),
                          float(mix(foreground.blueF(), background.blueF())));
}

}  // namespace

double relativeLuminance(const QColor& color) {
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// The background must be opaque, since its alpha is not taken into account.
double contrastRatio(const QColor& foreground, const QColor& background) {
  const double a = relativeLuminance(over(foreground, background));
  const double b = relativeLuminance(background);
  // Lighter over darker, so the ratio is at least 1 whichever colour is the foreground. White on
  // black gives 1.05 / 0.05 = 21; the half-transparent white above has a luminance of about 0.214
  // and gives 0.264 / 0.05, about 5.3.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Each entry holds a label, foreground, background and minimum ratio: 4.5 for text, 3 for outlines
// and symbols. A colour newly drawn in the window needs its own entry here, as nothing is
// collected from the widgets.
QList<DrawnPair> drawnPairs(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  const QColor selection = palette.color(QPalette::Highlight);
  const QColor orange = systemOrange();
  QList<DrawnPair> pairs{
      {QStringLiteral("text on the window"), palette.color(QPalette::WindowText), window, 4.5},
      {QStringLiteral("table text on a row"), palette.color(QPalette::Text), window, 4.5},
      {QStringLiteral("table text on the selection"), palette.color(QPalette::HighlightedText), selection, 4.5},
      {QStringLiteral("secondary text on the window"), dimText(), window, 4.5},
      {QStringLiteral("notice on the window"), orange, window, 4.5},
      {QStringLiteral("missing count on the selection"), orange, selection, 4.5},
      {QStringLiteral("button text on a button"), palette.color(QPalette::ButtonText), palette.color(QPalette::Button),
       4.5},
      {QStringLiteral("button text on a hovered button"), palette.color(QPalette::ButtonText),
       palette.color(QPalette::Midlight), 4.5},
      {QStringLiteral("convert button text on its fill"), QColor(Qt::white), accentFill(), 4.5},
      {QStringLiteral("tooltip text"), palette.color(QPalette::ToolTipText), palette.color(QPalette::ToolTipBase), 4.5},
      {QStringLiteral("field text"), palette.color(QPalette::Text), palette.color(QPalette::Base), 4.5},
      {QStringLiteral("placeholder in a field"), palette.color(QPalette::PlaceholderText),
       palette.color(QPalette::Base), 4.5},
      {QStringLiteral("focus ring on the window"), accent(), window, 3},
      {QStringLiteral("current row outline on the selection"), accent(), selection, 3},
      {QStringLiteral("sort arrow on the window"), dimText(), window, 3},
      {QStringLiteral("drop symbol on the window"), white(0.5), window, 3},
  };
  // Status colours appear both on plain and on selected rows, so each of the five statuses adds
  // two pairs, ten in all after the fixed ones.
  for (const Status status : {Status::ready, Status::converting, Status::done, Status::missing, Status::failed}) {
    const QString label = statusLabel(status);
    pairs.append({label + QStringLiteral(" on a row"), statusColor(status), window, 4.5});
    pairs.append({label + QStringLiteral(" on the selection"), statusColor(status), selection, 4.5});
  }
  return pairs;
}

}  // namespace tessel::app
