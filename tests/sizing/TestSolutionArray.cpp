/*
 * Pins down how a growing array of solution records handles its memory, by reading its count,
 * capacity and data block directly. Adding elements raises the capacity in powers of two, reading
 * past the count through ElementAt raises the count, and removing all elements resets the count
 * alone. The tests share no state, as each builds its own array or records, so they can run in any
 * order.
 */
#include "SampleSolution.h"
#include "TestClassRegistry.h"
#include "sizing/CSizingInputs.h"
#include "sizing/CSolutionArray.h"

#include <QTest>

class TestSolutionArray : public QObject {
    Q_OBJECT
private slots:
    void newSolutionIsEmpty();
    void copyCarriesEveryField();
    void capacityDoublesFromOne_data();
    void capacityDoublesFromOne();
    void elementAtBeyondCapacityGrowsAndTakesIntoUse();
    void elementAtWithinCountLeavesCount();
    void growthKeepsElementsInOrder();
    void removeAllKeepsBlockAndAddReusesIt();
    void elementAtAfterRemoveAllSeesOldValues();
    void sizingInputsStartWithNoSolutions();
};

void TestSolutionArray::newSolutionIsEmpty()
{
    const CSolution s;
    QVERIFY(s.m_strModel.isEmpty() && s.m_strProcessor.isEmpty() && s.m_strFormFactor.isEmpty()
            && s.m_strDriveSize.isEmpty() && s.m_strTapeTechnology.isEmpty() && s.m_strDiskController.isEmpty()
            && s.m_strSystem.isEmpty());
    QCOMPARE(s.m_nNumCPUs, 0);
    QCOMPARE(s.m_nMemoryMB, 0);
    QCOMPARE(s.m_dStorageGB, 0.0);
    QCOMPARE(s.m_nAvailability, 0);
    QCOMPARE(s.m_nNumServers, 0);
    QCOMPARE(s.m_nNumTape, 0);
    QCOMPARE(s.m_nDiskPlacement, 0);
    QCOMPARE(s.m_nRaidLevel, 0);
}

// All fifteen fields get a value other than the default that newSolutionIsEmpty checks, so a field
// missed by the assignment would show up as empty or zero in the copy.
void TestSolutionArray::copyCarriesEveryField()
{
    CSolution s;
    s.m_strModel = QStringLiteral("M");
    s.m_strProcessor = QStringLiteral("P");
    s.m_nNumCPUs = 2;
    s.m_nMemoryMB = 600;
    s.m_dStorageGB = 12.5;
    s.m_nAvailability = 1;
    s.m_nNumServers = 3;
    s.m_strFormFactor = QStringLiteral("22U");
    s.m_strDriveSize = QStringLiteral("9-10K");
    s.m_strTapeTechnology = QStringLiteral("DLT35");
    s.m_nNumTape = 1;
    s.m_strDiskController = QStringLiteral("ZORVA");
    s.m_strSystem = QStringLiteral("SYS1");
    s.m_nDiskPlacement = 1;
    s.m_nRaidLevel = 5;
    CSolution copy;
    copy = s;
    QVERIFY(copy == s);
    // These direct checks do not depend on operator==, which would hide a lost field if it skipped
    // the same one.
    QCOMPARE(copy.m_strSystem, QStringLiteral("SYS1"));
    QCOMPARE(copy.m_dStorageGB, 12.5);
    QCOMPARE(copy.m_nRaidLevel, 5);
}

// The capacity is the smallest power of two that holds the added elements. Most rows add one
// element more than a full block holds: the 5th no longer fits into 4, so the block becomes 8. The
// 4th row shows that filling a block exactly does not grow it.
void TestSolutionArray::capacityDoublesFromOne_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("capacity");
    QTest::newRow("1st") << 1 << 1;
    QTest::newRow("2nd") << 2 << 2;
    QTest::newRow("3rd") << 3 << 4;
    QTest::newRow("4th") << 4 << 4;
    QTest::newRow("5th") << 5 << 8;
    QTest::newRow("9th") << 9 << 16;
    QTest::newRow("17th") << 17 << 32;
}

void TestSolutionArray::capacityDoublesFromOne()
{
    QFETCH(int, added);
    QFETCH(int, capacity);
    CSolutionArray array;
    // A new array holds no block at all; the first Add makes one of size 1.
    QCOMPARE(array.m_nCapacity, 0);
    QVERIFY(!array.m_pData);
    for (int i = 0; i < added; ++i)
        array.Add(SampleSolution(QString::number(i)));
    QCOMPARE(array.m_nCount, added);
    QCOMPARE(array.m_nCapacity, capacity);
}

void TestSolutionArray::elementAtBeyondCapacityGrowsAndTakesIntoUse()
{
    CSolutionArray array;
    for (const char* name : {"a", "b", "c"})
        array.Add(SampleSolution(QString::fromLatin1(name)));
    QCOMPARE(array.m_nCapacity, 4);

    // Index 5 needs six slots, so the capacity doubles once from 4 to 8. The count becomes index
    // plus one, 6, which takes the skipped slots 3 and 4 into use as well.
    CSolution& element = array.ElementAt(5);
    QCOMPARE(array.m_nCapacity, 8);
    QCOMPARE(array.m_nCount, 6);
    // The reference must point into the new block, not the one that growth replaced.
    QVERIFY(&element == &array.m_pData[5]);
    QVERIFY(element == CSolution());
    QCOMPARE(array.ElementAt(2).m_strModel, QStringLiteral("c"));
    QCOMPARE(array.m_nCount, 6);
}

void TestSolutionArray::elementAtWithinCountLeavesCount()
{
    CSolutionArray array;
    array.Add(SampleSolution(QStringLiteral("a")));
    array.Add(SampleSolution(QStringLiteral("b")));
    QCOMPARE(array.ElementAt(1).m_strModel, QStringLiteral("b"));
    array.ElementAt(0).m_strModel = QStringLiteral("changed");
    QCOMPARE(array.m_nCount, 2);
    QCOMPARE(array.m_pData[0].m_strModel, QStringLiteral("changed"));
}

void TestSolutionArray::growthKeepsElementsInOrder()
{
    CSolutionArray array;
    for (int i = 0; i < 9; ++i)
        array.Add(SampleSolution(QString::number(i)));
    // Nine elements have brought the capacity to 16; a request for 40 doubles it through 32 to 64.
    // Reserving room leaves the count at 9.
    array.EnsureCapacity(40);
    QCOMPARE(array.m_nCapacity, 64);
    QCOMPARE(array.m_nCount, 9);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(array.m_pData[i].m_strModel, QString::number(i));
}

void TestSolutionArray::removeAllKeepsBlockAndAddReusesIt()
{
    CSolutionArray array;
    for (int i = 0; i < 3; ++i)
        array.Add(SampleSolution(QString::number(i)));
    // Kept for comparing addresses; it is not dereferenced.
    const CSolution* block = array.m_pData.get();

    array.RemoveAll();
    QCOMPARE(array.m_nCount, 0);
    QCOMPARE(array.m_nCapacity, 4);
    QVERIFY(array.m_pData.get() == block);

    // Four elements fill the kept capacity of 4 exactly, so the fifth one below is the first that
    // needs a new block.
    for (int i = 0; i < 4; ++i)
        array.Add(SampleSolution(QStringLiteral("new")));
    QVERIFY(array.m_pData.get() == block);
    QCOMPARE(array.m_nCount, 4);

    array.Add(SampleSolution(QStringLiteral("fifth")));
    QVERIFY(array.m_pData.get() != block);
    QCOMPARE(array.m_nCapacity, 8);
}

void TestSolutionArray::elementAtAfterRemoveAllSeesOldValues()
{
    CSolutionArray array;
    array.Add(SampleSolution(QStringLiteral("first")));
    array.Add(SampleSolution(QStringLiteral("second")));
    // The count drops to 0 but both records stay in the block. Add then overwrites slot 0, and
    // ElementAt(1) takes slot 1 back into use without clearing it, so "second" reappears. A caller
    // that wants an empty record there has to assign one.
    array.RemoveAll();
    array.Add(SampleSolution(QStringLiteral("again")));
    QCOMPARE(array.ElementAt(1).m_strModel, QStringLiteral("second"));
    QCOMPARE(array.m_nCount, 2);
}

void TestSolutionArray::sizingInputsStartWithNoSolutions()
{
    const CSizingInputs inputs(0, 0.0);
    QCOMPARE(inputs.m_solutions.m_nCount, 0);
    QCOMPARE(inputs.m_solutions.m_nCapacity, 0);
}

SIZER_TEST_CLASS(TestSolutionArray)
#include "TestSolutionArray.moc"
