// macOS: Live is found without Spotlight. Launch Services is asked for the bundle identifier and
// the application folders are scanned as well; the same bundle found both ways is listed once by
// findLiveApps. Versions come from each Info.plist.
#include <QDir>

#include "live/installed_lives.h"

// Apple's headers where they exist; elsewhere (the macOS check on Linux) the declarations this
// file uses, so that every line of it compiles there too.
#if __has_include(<CoreServices/CoreServices.h>)
#include <CoreServices/CoreServices.h>
#else
#include "live/launch_services_declarations.h"
#endif

namespace tessel::app {
namespace {

// Returns the locations Launch Services knows for `bundleId`.
QStringList launchServicesApplications(const QString& bundleId) {
  QStringList found;
  const CFStringRef id = bundleId.toCFString();
  const CFArrayRef urls = LSCopyApplicationURLsForBundleIdentifier(id, nullptr);
  CFRelease(id);
  if (!urls) return found;
  for (CFIndex i = 0; i < CFArrayGetCount(urls); ++i) {
    const auto url = static_cast<CFURLRef>(CFArrayGetValueAtIndex(urls, i));
    char path[4096];
    if (CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path))
      found.append(QString::fromUtf8(path));
  }
  CFRelease(urls);
  return found;
}

class MacLiveEnumerator final : public LiveEnumerator {
 public:
  QStringList applications(const QString& bundleId) const override {
    return launchServicesApplications(bundleId) + scan_.applications(bundleId);
  }
  std::optional<QString> shortVersion(const QString& location) const override { return scan_.shortVersion(location); }

 private:
  BundleScanEnumerator scan_{{QStringLiteral("/Applications"), QDir::homePath() + QStringLiteral("/Applications")}};
};

}  // namespace

std::unique_ptr<LiveEnumerator> systemLiveEnumerator() { return std::make_unique<MacLiveEnumerator>(); }

}  // namespace tessel::app
