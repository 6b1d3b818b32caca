// The app's runner driving the real tesselconv over the example preset.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "model/converter.h"
#include "runner/conversion_runner.h"

using namespace tessel::app;

class RealConverterTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void convertsTheExamplePreset() {
    QTemporaryDir out;
    Converter converter;
    converter.add({QStringLiteral(EXAMPLE_PRESET_DIR)});
    QCOMPARE(converter.rows().size(), 1);
    converter.rename(converter.rows()[0].id, QStringLiteral("Renamed Kit"));
    ConversionRunner runner(converter, QStringLiteral(TESSELCONV_PATH), [&] { return out.path(); });
    QSignalSpy finished(&runner, &ConversionRunner::finished);
    runner.convertReady();
    QVERIFY(finished.wait(60000));

    const Row& row = converter.rows()[0];
    QCOMPARE(row.id, QStringLiteral("Demo Kit"));
    QVERIFY2(row.status == Status::done || row.status == Status::missing, qPrintable(row.error.value_or(QString())));
    QVERIFY(row.pads > 0);
    QVERIFY(row.out.has_value());
    QVERIFY(row.out->endsWith(QStringLiteral("/Renamed Kit Project/Renamed Kit.als")));
    QCOMPARE(QFileInfo(*row.out).canonicalFilePath(),
             QFileInfo(out.path() + QStringLiteral("/Renamed Kit Project/Renamed Kit.als")).canonicalFilePath());
    QCOMPARE(converter.notice(), std::nullopt);
  }
};

QTEST_GUILESS_MAIN(RealConverterTest)
#include "app_real_converter_test.moc"
