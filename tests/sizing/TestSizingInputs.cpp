/*
 * Checks the values a new CSizingInputs holds, how its constructor derives the total storage, and
 * what its setters and getters leave untouched.
 */
#include "TestClassRegistry.h"
#include "sizing/CSizingInputs.h"

#include <QTest>

class TestSizingInputs : public QObject {
    Q_OBJECT
private slots:
    void freshRecordHoldsTheDefaults();
    void constructorScalesBaseStorageAndSettersLeaveTheFlag();
};

void TestSizingInputs::freshRecordHoldsTheDefaults()
{
    const CSizingInputs inputs(0, 0.0);
    QCOMPARE(inputs.m_nDominoUsers, 0);
    QCOMPARE(inputs.m_nStoragePerUser, 30);
    QCOMPARE(inputs.m_nAdditionalStorage, 0);
    QCOMPARE(inputs.m_dTotalStorage, 0.0);
    QCOMPARE(inputs.m_nMemoryMB, 0);
    QCOMPARE(inputs.m_nAvailability, 0);
    QCOMPARE(inputs.m_nRaidLevel, 0);
    QCOMPARE(inputs.m_strFormFactor, QStringLiteral("Tower"));
    QCOMPARE(inputs.m_strDriveSize, QStringLiteral("9-10K"));
    QCOMPARE(inputs.m_strTapeTechnology, QStringLiteral("DLT35"));
    QCOMPARE(inputs.m_nNumTape, 0);
    QCOMPARE(inputs.m_strDiskController, QStringLiteral("All"));
    QCOMPARE(inputs.m_nDiskPlacement, 1);
    // A new record counts as changed from the start.
    QCOMPARE(inputs.m_bChanged, 1);
}

void TestSizingInputs::constructorScalesBaseStorageAndSettersLeaveTheFlag()
{
    CSizingInputs inputs(250, 10.0);
    QCOMPARE(inputs.m_nDominoUsers, 250);
    // The base storage is raised by a fifth: 10.0 * 1.2 = 12.0.
    QCOMPARE(inputs.m_dTotalStorage, 12.0);

    // Cleared first, so that a setter raising the flag would be noticed.
    inputs.m_bChanged = 0;
    inputs.SetRaidLevel(5);
    inputs.SetFormFactor(QStringLiteral("22U"));
    QCOMPARE(inputs.m_bChanged, 0);
    QCOMPARE(inputs.m_nRaidLevel, 5);

    QString copy = inputs.GetFormFactor();
    // Changing the returned text must not reach the record, which still holds "22U".
    copy[0] = QLatin1Char('4');
    QCOMPARE(inputs.m_strFormFactor, QStringLiteral("22U"));
}

SIZER_TEST_CLASS(TestSizingInputs)
#include "TestSizingInputs.moc"
