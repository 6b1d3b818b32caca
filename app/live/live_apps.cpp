// Live's version texts compared part by part, the usable Live applications sorted newest first,
// and the labels of the "Open in Live" control and its menu.
#include "live/live_apps.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace tessel::app {
namespace {

// Turns the locations an enumerator reports into LiveApp entries, newest first, and hands them to
// the catalog's thread. findLiveApps drops duplicates, lets liveAppAt read and filter each
// location, and sorts with compareVersions. LiveAppCatalog runs it on a worker thread and posts
// the result back, so apps_ and ready_ change only in the catalog's own thread. openInLiveHelp and
// appToOpenWith take the first entry as the newest and so rely on that order.
bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Returns the major version: the leading numeric characters read as a base-10 integer.
std::optional<qint64> majorOf(const QString& version) {
  qsizetype end = 0;
  while (end < version.size() && version[end].isNumber()) ++end;
  const QString digits = version.left(end);
  // isNumber also accepts characters such as "²", so "12²" is collected whole and refused here
  // instead of being cut to 12.
  if (digits.isEmpty() || !std::ranges::all_of(digits, [](QChar c) { return isAsciiDigit(c.unicode()); }))
    return std::nullopt;
  bool ok = false;
  const qint64 major = digits.toLongLong(&ok, 10);
  // The conversion fails when the digits exceed 64 bits; such a version counts as unreadable.
  if (!ok) return std::nullopt;
  return major;
}

std::optional<LiveApp> liveAppAt(const QString& location, const LiveEnumerator& enumerator) {
  const std::optional<QString> shortVersion = enumerator.shortVersion(location);
  if (!shortVersion) return std::nullopt;
  // Skipping empty parts ignores leading spaces and leaves no words at all for a blank text.
  const QStringList words = shortVersion->split(u' ', Qt::SkipEmptyParts);
  if (words.isEmpty()) return std::nullopt;
  const std::optional<qint64> major = majorOf(words.first());
  if (!major || *major <= 10) return std::nullopt;
  return LiveApp{location, QFileInfo(location).completeBaseName(), words.first(), *major};
}

// Returns the number held by the digit run, without leading zeros.
QList<uint> withoutLeadingZeros(QList<uint>::const_iterator begin, QList<uint>::const_iterator end) {
  while (std::distance(begin, end) > 1 && *begin == U'0') ++begin;
  // One digit is kept, so "0" and "000" both become "0" and compare equal.
  return QList<uint>(begin, end);
}

}  // namespace

int compareVersions(const QString& a, const QString& b) {
  const QList<uint> left = a.toUcs4();
  const QList<uint> right = b.toUcs4();
  auto i = left.cbegin();
  auto j = right.cbegin();
  while (i != left.cend() && j != right.cend()) {
    if (isAsciiDigit(*i) && isAsciiDigit(*j)) {
      const auto runEnd = [](auto from, auto end) { return std::find_if_not(from, end, isAsciiDigit); };
      const auto iEnd = runEnd(i, left.cend());
      const auto jEnd = runEnd(j, right.cend());
      const QList<uint> x = withoutLeadingZeros(i, iEnd);
      const QList<uint> y = withoutLeadingZeros(j, jEnd);
      // Without leading zeros the longer run is the larger number, so nothing is converted and no
      // run can overflow. In "11.10" against "11.9" the run "10" has two digits and "9" has one,
      // so 11.10 is newer.
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (x != y) return x < y ? -1 : 1;
      i = iEnd;
      j = jEnd;
      continue;
    }
    if (*i != *j) return *i < *j ? -1 : 1;
    ++i;
    ++j;
  }
  if (i == left.cend() && j == right.cend()) return 0;
  // The text that ends first is the lower one: "12" sorts below "12.1".
  return i == left.cend() ? -1 : 1;
}

QList<LiveApp> findLiveApps(const LiveEnumerator& enumerator) {
  const QStringList locations = enumerator.applications(QStringLiteral("com.ableton.live")) +
                                enumerator.applications(QStringLiteral("com.ableton.live.beta"));
  QList<LiveApp> apps;
  QSet<QString> seen;
  for (const QString& location : locations) {
    const QString resolved = QFileInfo(location).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the location itself then serves
    // as the key.
    const QString key = resolved.isEmpty() ? location : resolved;
    if (seen.contains(key)) continue;
    seen.insert(key);
    if (std::optional<LiveApp> app = liveAppAt(location, enumerator)) apps.append(*app);
  }
  // Stable, so equal versions keep the order found, with regular releases before betas.
  std::stable_sort(apps.begin(), apps.end(),
                   [](const LiveApp& a, const LiveApp& b) { return compareVersions(a.version, b.version) > 0; });
  return apps;
}

QString openInLiveHelp(const QList<LiveApp>& apps) {
  if (apps.isEmpty()) return QStringLiteral("Ableton Live 11 or later is needed to open this set.");
  if (apps.size() == 1) return QStringLiteral("Opens in %1 %2").arg(apps.first().name, apps.first().version);
  return QStringLiteral("Opens in %1. Click the arrow to pick another version.").arg(apps.first().name);
}

QString versionMenuLabel(const LiveApp& app) { return QStringLiteral("%1 (%2)").arg(app.name, app.version); }

std::optional<LiveApp> appToOpenWith(const std::optional<LiveApp>& chosen, const QList<LiveApp>& apps) {
  if (chosen) return chosen;
  if (apps.isEmpty()) return std::nullopt;
  return apps.first();
}

LiveAppCatalog::LiveAppCatalog(std::unique_ptr<LiveEnumerator> enumerator, QObject* parent)
    : QObject(parent), enumerator_(std::move(enumerator)) {}

LiveAppCatalog::~LiveAppCatalog() {
  // The worker uses enumerator_ and this object, so it must end before the members are destroyed.
  if (lookup_) lookup_->wait();
}

void LiveAppCatalog::start() {
  // lookup_ is kept after the thread ends, so a later call does nothing either.
  if (lookup_) return;
  lookup_.reset(QThread::create([this] {
    QList<LiveApp> found = findLiveApps(*enumerator_);
    // Queued to this object's thread; dropped if the catalog is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, found = std::move(found)] {
          // The list and the flag are set before the signal, so its receivers see the finished
          // state.
          apps_ = found;
          ready_ = true;
          emit ready();
        },
        Qt::QueuedConnection);
  }));
  lookup_->start();
}

}  // namespace tessel::app
