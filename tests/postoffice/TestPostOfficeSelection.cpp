/*
 * Checks the two lists of a CPostOfficeSelection, available and selected, and the name lookups
 * that go with them. Records enter as available and then move by index, which counts within the
 * list as it stands at the call, so it shifts after each move. The tests compare names in list
 * order and ask IsAvailable and IsSelected separately, because the lookups have to follow the
 * lists through moves, removals and Clear.
 */
#include "TestClassRegistry.h"
#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeSelection.h"

#include <QTest>

namespace {

// The location follows from the name: EAST gets ../EAST. No test here makes a store at it.
std::unique_ptr<CPostOffice> Unread(const QString& name)
{
    return std::make_unique<CPostOffice>(name, QStringLiteral("../") + name);
}

// Keeps list order and stored spelling, so "west" and "WEST" differ here although the lookups take
// them as one name.
QStringList Names(const QList<CPostOffice*>& records)
{
    QStringList names;
    for (const CPostOffice* record : records)
        names << record->m_strName;
    return names;
}

}

class TestPostOfficeSelection : public QObject {
    Q_OBJECT
private slots:
    void namesMatchIgnoringTheCaseOfAToZOnly_data();
    void namesMatchIgnoringTheCaseOfAToZOnly();
    void aRepeatedNameStaysKnownUntilItsLastRecordGoes();
    void movesKeepTheOrderOfBothLists();
};

void TestPostOfficeSelection::namesMatchIgnoringTheCaseOfAToZOnly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("same") << "EAST"
                          << "EAST" << true;
    QTest::newRow("lower case") << "EAST"
                                << "east" << true;
    QTest::newRow("mixed") << "North-1"
                           << "nORTH-1" << true;
    QTest::newRow("trailing blank") << "EAST"
                                    << "EAST " << false;
    // A comparison that folds all of Unicode would take these two as equal and fail this row.
    QTest::newRow("letters beyond Z keep their case") << QString::fromUtf8("ÉTÉ") << QString::fromUtf8("été") << false;
    QTest::newRow("other name") << "EAST"
                                << "WEST" << false;
}

void TestPostOfficeSelection::namesMatchIgnoringTheCaseOfAToZOnly()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    CPostOfficeSelection selection;
    selection.AddAvailable(Unread(stored));
    QCOMPARE(selection.IsAvailable(asked), found);
    QCOMPARE(CPostOffice::IsSameName(stored, asked), found);
    QVERIFY(!selection.IsSelected(asked));
    selection.Select(0);
    QCOMPARE(selection.IsSelected(asked), found);
    // The only record has moved, so this holds for every row, whatever found says.
    QVERIFY(!selection.IsAvailable(asked));
}

void TestPostOfficeSelection::aRepeatedNameStaysKnownUntilItsLastRecordGoes()
{
    CPostOfficeSelection selection;
    selection.AddAvailable(Unread(QStringLiteral("WEST")));
    selection.AddAvailable(Unread(QStringLiteral("west")));
    // Removes "WEST"; the "west" left behind must still answer for that name.
    selection.RemoveAvailable(0);
    QVERIFY(selection.IsAvailable(QStringLiteral("WEST")));
    QCOMPARE(Names(selection.Available()), QStringList{QStringLiteral("west")});
    selection.RemoveAvailable(0);
    QVERIFY(!selection.IsAvailable(QStringLiteral("WEST")));
    QVERIFY(selection.Available().isEmpty());
}

void TestPostOfficeSelection::movesKeepTheOrderOfBothLists()
{
    CPostOfficeSelection selection;
    for (const char* name : {"A", "B", "C", "D"})
        selection.AddAvailable(Unread(QString::fromLatin1(name)));
    selection.Select(2); // C
    // Available is A, B, D by now, so index 0 is still A.
    selection.Select(0); // A
    QCOMPARE(Names(selection.Selected()), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
    QCOMPARE(Names(selection.Available()), (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
    selection.Deselect(0); // C goes to the end
    QCOMPARE(Names(selection.Available()),
             (QStringList{QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("C")}));
    selection.Select(0); // B
    // Selected is A, B here and is appended in that order to D, C.
    selection.DeselectAll();
    QVERIFY(selection.Selected().isEmpty());
    QVERIFY(!selection.IsSelected(QStringLiteral("A")));
    QCOMPARE(Names(selection.Available()),
             (QStringList{QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
    for (const char* name : {"A", "B", "C", "D"})
        QVERIFY(selection.IsAvailable(QString::fromLatin1(name)));
    selection.Clear();
    QVERIFY(selection.Available().isEmpty() && !selection.IsAvailable(QStringLiteral("A")));
}

SIZER_TEST_CLASS(TestPostOfficeSelection)
#include "TestPostOfficeSelection.moc"
