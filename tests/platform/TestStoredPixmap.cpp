#include "TestClassRegistry.h"
#include "platform/ui/StoredPixmap.h"

#include <QByteArray>
#include <QImage>
#include <QTest>

class TestStoredPixmap : public QObject {
    Q_OBJECT
private slots:
    void theIconIsItsPngFile();
    void anythingElseGivesNoPixmap_data();
    void anythingElseGivesNoPixmap();
};

// The stored icon shows the pixels of the PNG file it was made from.
void TestStoredPixmap::theIconIsItsPngFile()
{
    const QImage png(QStringLiteral(SIZER_SOURCE_DIR "/resources/images/app_icon.png"), "png");
    QVERIFY(!png.isNull());
    const QPixmap stored = StoredPixmap::Load(QStringLiteral(":/images/app_icon.argb32"));
    QCOMPARE(stored.size(), png.size());
    // The pixels, whatever colour space the PNG file names.
    const QImage shown = stored.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = png.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes()),
             QByteArray(reinterpret_cast<const char*>(expected.constBits()), expected.sizeInBytes()));
}

// A resource that is missing, or of another size than its header says, is no icon.
void TestStoredPixmap::anythingElseGivesNoPixmap_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << ":/images/none.argb32";
    QTest::newRow("a vector picture") << ":/images/logo.pic";
    QTest::newRow("a help page") << ":/help/contents.html";
}

void TestStoredPixmap::anythingElseGivesNoPixmap()
{
    QFETCH(QString, path);
    QVERIFY(StoredPixmap::Load(path).isNull());
}

SIZER_TEST_CLASS(TestStoredPixmap)
#include "TestStoredPixmap.moc"
