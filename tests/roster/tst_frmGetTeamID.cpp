#include <memory>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "RosterWindows.h"
#include "frame/AppGlob.h"
#include "roster/ui/frmGetTeamID.h"

class tst_frmGetTeamID : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void validIdIsStored_data();
    void validIdIsStored();
    void invalidIdIsRefused_data();
    void invalidIdIsRefused();
    void cancelStoresNothing();
    void failedUpdateIsReported();

private:
    // Opens the dialog, types the text and presses "&Ok".
    void typeAndOk(const QString& text)
    {
        m_dialog = std::make_unique<frmGetTeamID>();
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QTest::keyClicks(m_dialog->txtTeamID, text);
        QTest::mouseClick(m_dialog->cmdOK, Qt::LeftButton);
    }

    int storedId()
    {
        return m_scratch->value(QStringLiteral("SELECT TeamID FROM Setup WHERE ID = 1")).toInt();
    }

    std::unique_ptr<rostertest::RosterWindows> m_scratch;
    std::unique_ptr<frmGetTeamID> m_dialog;
};

void tst_frmGetTeamID::init()
{
    m_scratch = std::make_unique<rostertest::RosterWindows>();
    m_scratch->exec(QStringLiteral("INSERT INTO Setup (ID, TeamID) VALUES (1, 7)"));
    APPGLOB::gsOwnTeamRuvataID = QStringLiteral("7");
}

void tst_frmGetTeamID::cleanup()
{
    m_dialog.reset();
    // Torn down before the checks, so that a failed one leaves nothing behind for the next test.
    const int boxes = m_scratch->boxes().pending();
    m_scratch.reset();
    QCOMPARE(boxes, 0);
}

void tst_frmGetTeamID::validIdIsStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("123") << QStringLiteral("123") << 123;
    QTest::newRow("blanks around 42") << QStringLiteral(" 42 ") << 42;
    QTest::newRow("12.6 rounds") << QStringLiteral("12.6") << 13;
}

// Catches an id stored without its shared copy, rounded wrongly, or a dialog that answers False after storing.
void tst_frmGetTeamID::validIdIsStored()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    typeAndOk(typed);
    QTRY_VERIFY(!m_dialog->isVisible());
    QVERIFY(m_dialog->vResult());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(storedId(), stored);
    QCOMPARE(APPGLOB::gsOwnTeamRuvataID, QString::number(stored));
}

void tst_frmGetTeamID::invalidIdIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    for (const char* text : {"0", "-5", "abc", "12abc", "", "40000"}) {
        QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text);
    }
}

// Catches a refused text that reaches the settings, or a 16-bit overflow written half-way.
void tst_frmGetTeamID::invalidIdIsRefused()
{
    QFETCH(QString, typed);
    m_scratch->boxes().expect(QStringLiteral("That is Not a valid Ruvata Team ID!"));
    typeAndOk(typed);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->txtTeamID->text(), typed);
    QVERIFY(!m_dialog->vResult());
    QCOMPARE(storedId(), 7);
    QCOMPARE(APPGLOB::gsOwnTeamRuvataID, QStringLiteral("7"));
}

// Catches a cancel that stores the typed id or answers True.
void tst_frmGetTeamID::cancelStoresNothing()
{
    m_dialog = std::make_unique<frmGetTeamID>();
    m_dialog->show();
    QTest::keyClicks(m_dialog->txtTeamID, QStringLiteral("55"));
    QTest::mouseClick(m_dialog->cmdCancel, Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(!m_dialog->vResult());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(storedId(), 7);
}

// Catches a failed update reported as stored.
void tst_frmGetTeamID::failedUpdateIsReported()
{
    m_scratch->exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Setup BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    m_scratch->boxes().expectPrefix(QStringLiteral("Error saving your team's Ruvata ID\r\n"));
    typeAndOk(QStringLiteral("99"));
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!m_dialog->vResult());
    QCOMPARE(storedId(), 7);
    QCOMPARE(APPGLOB::gsOwnTeamRuvataID, QStringLiteral("7"));
}

QTEST_MAIN(tst_frmGetTeamID)
#include "tst_frmGetTeamID.moc"
