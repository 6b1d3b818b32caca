// make_icons: scales the app's logo to the icon sizes the desktops want and writes them as
//   THEME/NxN/apps/NAME.png   for the freedesktop hicolor icon theme (Linux packages);
//   ICNS                      for the macOS bundle: PNG entries in Apple's icon container.
// Usage: make_icons LOGO.png THEME NAME ICNS
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>
#include <cstdio>

namespace {

constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The .icns entries that hold PNG data: the four-letter type and the size in pixels.
struct IcnsEntry {
  const char* type;
  int pixels;
};
constexpr IcnsEntry kIcnsEntries[] = {{"icp4", 16},  {"icp5", 32}, {"icp6", 64}, {"ic07", 128},
                                      {"ic08", 256}, {"ic11", 32}, {"ic12", 64}, {"ic13", 256}};

// Returns `logo` scaled to `pixels` square, encoded as PNG.
QByteArray pngOf(const QImage& logo, int pixels) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
  return png;
}

// Returns `value` as four big-endian bytes.
QByteArray bigEndian32(quint32 value) {
  QByteArray bytes(4, '\0');
  qToBigEndian(value, bytes.data());
  return bytes;
}

// Returns the .icns file: "icns", the file length, then type, length and data of each entry.
QByteArray icnsOf(const QImage& logo) {
  QByteArray entries;
  for (const IcnsEntry& entry : kIcnsEntries) {
    const QByteArray png = pngOf(logo, entry.pixels);
    entries += QByteArray(entry.type, 4) + bigEndian32(quint32(8 + png.size())) + png;
  }
  return QByteArray("icns", 4) + bigEndian32(quint32(8 + entries.size())) + entries;
}

// Writes `data` to `path`, creating its folder; returns false, after saying so, when that fails.
bool writeFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
    return true;
  std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
  return false;
}

// Writes the theme PNGs of `logo` under `theme`; returns false when a file fails.
bool writeThemeIcons(const QImage& logo, const QString& theme, const QString& name) {
  for (int pixels : kThemeSizes)
    if (!writeFile(QStringLiteral("%1/%2x%2/apps/%3.png").arg(theme).arg(pixels).arg(name), pngOf(logo, pixels)))
      return false;
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) {
    std::fprintf(stderr, "Usage: make_icons LOGO.png THEME NAME ICNS\n");
    return 2;
  }
  const QImage logo(QString::fromLocal8Bit(argv[1]));
  if (logo.isNull()) {
    std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  const bool written = writeThemeIcons(logo, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) &&
                       writeFile(QString::fromLocal8Bit(argv[4]), icnsOf(logo));
  return written ? 0 : 1;
}
