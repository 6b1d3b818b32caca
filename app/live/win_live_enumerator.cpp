// Windows: Live's installer puts each version under %ProgramData%\Ableton\Live *\Program; the
// version is the program's product version (major.minor.patch) from its version resource.
#include <windows.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

#include "live/installed_lives.h"

namespace tessel::app {
namespace {

std::optional<QString> productVersion(const QString& program) {
  const std::wstring path = program.toStdWString();
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  if (size == 0) return std::nullopt;
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info) return std::nullopt;
  return QStringLiteral("%1.%2.%3")
      .arg(HIWORD(info->dwProductVersionMS))
      .arg(LOWORD(info->dwProductVersionMS))
      .arg(HIWORD(info->dwProductVersionLS));
}

}  // namespace

std::unique_ptr<LiveEnumerator> systemLiveEnumerator() {
  const QString programData = qEnvironmentVariable("ProgramData", QStringLiteral("C:/ProgramData"));
  return std::make_unique<ProgramDataEnumerator>(programData, &productVersion);
}

}  // namespace tessel::app
