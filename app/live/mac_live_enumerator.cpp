// macOS: applications are found by bundle identifier through Spotlight (mdfind), and the
// version is read from the bundle's Info.plist, which QSettings reads natively on macOS.
#include <QProcess>
#include <QSettings>

#include "live/live_enumerator.h"

namespace tessel::app {
namespace {

class MacLiveEnumerator final : public LiveEnumerator {
 public:
  QStringList applications(const QString& bundleId) const override {
    QProcess mdfind;
    mdfind.start(QStringLiteral("/usr/bin/mdfind"),
                 {QStringLiteral("kMDItemCFBundleIdentifier == '%1'").arg(bundleId)});
    if (!mdfind.waitForFinished(5000)) return {};
    return QString::fromUtf8(mdfind.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  }

  std::optional<QString> shortVersion(const QString& location) const override {
    const QSettings info(location + QStringLiteral("/Contents/Info.plist"), QSettings::NativeFormat);
    const QVariant value = info.value(QStringLiteral("CFBundleShortVersionString"));
    if (info.status() != QSettings::NoError || value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
  }
};

}  // namespace

std::unique_ptr<LiveEnumerator> systemLiveEnumerator() { return std::make_unique<MacLiveEnumerator>(); }

}  // namespace tessel::app
