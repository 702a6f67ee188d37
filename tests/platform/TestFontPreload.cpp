#include "TestClassRegistry.h"
#include "platform/ui/FontPreload.h"

#include <QDir>
#include <QFontDatabase>
#include <QTest>

#include <sched.h>

namespace {

qsizetype ThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

}

class TestFontPreload : public QObject {
    Q_OBJECT
private slots:
    // On one processor a loading thread could only take turns with the
    // program: none is started, and the fonts load as without a preload.
    void startsNoThreadOnOneProcessor()
    {
        cpu_set_t allowed;
        QVERIFY(sched_getaffinity(0, sizeof allowed, &allowed) == 0);
        const int here = sched_getcpu();
        QVERIFY(here >= 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(here, &one);
        QVERIFY(sched_setaffinity(0, sizeof one, &one) == 0);
        const qsizetype before = ThreadCount();
        {
            const FontPreload fonts;
            QCOMPARE(ThreadCount(), before);
            FontPreload::Wait();
        }
        QVERIFY(sched_setaffinity(0, sizeof allowed, &allowed) == 0);
        QVERIFY(!QFontDatabase::families().isEmpty());
    }
};

SIZER_TEST_CLASS(TestFontPreload)
#include "TestFontPreload.moc"
