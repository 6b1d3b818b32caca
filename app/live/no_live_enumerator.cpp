// Platforms without application bundle identifiers have no way to find Live; the app then
// hands sets to the system's default application.
#include "live/live_enumerator.h"

namespace tessel::app {
namespace {

class NoLiveEnumerator final : public LiveEnumerator {
 public:
  QStringList applications(const QString&) const override { return {}; }
  std::optional<QString> shortVersion(const QString&) const override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<LiveEnumerator> systemLiveEnumerator() { return std::make_unique<NoLiveEnumerator>(); }

}  // namespace tessel::app
