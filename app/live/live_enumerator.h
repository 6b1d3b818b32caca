// The platform's view of installed applications, as far as finding Live needs it.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tessel::app {

class LiveEnumerator {
 public:
  virtual ~LiveEnumerator() = default;
  // Returns the locations of the applications with `bundleId`, possibly none.
  virtual QStringList applications(const QString& bundleId) const = 0;
  // Returns the application's "CFBundleShortVersionString" when it is readable and a string.
  virtual std::optional<QString> shortVersion(const QString& location) const = 0;
};

// Returns the enumerator of the running platform; one that finds nothing where there is none.
std::unique_ptr<LiveEnumerator> systemLiveEnumerator();

}  // namespace tessel::app
