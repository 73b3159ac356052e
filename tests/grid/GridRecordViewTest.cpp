// The record view on a real SQLite database built from a small script.
#include "GridTestSupport.h"

#include <grid/Database.h>
#include <grid/Recordset.h>

#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

using Strings = std::vector<std::string>;

// Loads query results into the grid and checks the cells, counts, events and state that remain.
// SetUp builds a new SQLite database in a temporary directory from the fixture script and hands it
// to the grid through DataName, without which Show_Record throws. A load puts the field names in
// row 0 and the record numbers in column 0, with the values from row 1 and column 1 on. The longer
// loads read a table made by addBigTable, and a timer may fire during one of them, even one that
// deletes the grid.
class RecordViewTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        db = Database::open(dir.filePath("borings.sqlite"));
        QFile script(STRATIK_FIXTURES "/grid/borings.sql");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        // Splitting at every semicolon works only while no statement in the script holds one
        // inside a text or a trigger body. The blank piece after the last statement is skipped.
        for (const QString& statement : QString::fromUtf8(script.readAll()).split(';'))
            if (!statement.trimmed().isEmpty()) db->Execute(statement);
        grid->DataName(db);
    }

    // Declared before db, because members are destroyed in reverse order and db is then released
    // before the directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
};

TEST_F(RecordViewTest, TwoFieldsAndThreeRecordsGiveFourRows)
{
    grid->Show_Record("SELECT name, depth FROM borings");
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(row(0), (Strings{"No.", "name", "depth"}));
    // The leading space is a fixed prefix, not padding to a width: record 1000 of the big table
    // reads " 1000".
    EXPECT_EQ(column(0), (Strings{"No.", " 1", " 2", " 3"}));
    EXPECT_EQ(column(1), (Strings{"name", "B-1", "  B-2  ", "B-3 with a long name"}));
    EXPECT_EQ(column(2), (Strings{"depth", "12.5", "", "30"})) << "a Null value is an empty cell";
    EXPECT_EQ(grid->TotalRecord(), 3);
    EXPECT_FALSE(grid->LoadRecord());
    EXPECT_EQ(flex->ColWidth(0), 500);
}

TEST_F(RecordViewTest, AutoFixColFitsTrimmedValuesAndNeverNarrows)
{
    grid->AutoFixCol(true);
    grid->AddWidth(30);
    grid->Show_Record("SELECT name FROM borings ORDER BY length(name) DESC");
    // With AutoFixCol on, "  B-2  " loses its outer spaces in the cell itself, while the plain
    // load above keeps them.
    EXPECT_EQ(column(1), (Strings{"name", "B-3 with a long name", "B-2", "B-1"}));
    const QFontMetrics metrics(grid->font());
    // The widest value in pixels times 15 gives twips; the 30 from AddWidth and a constant 100 are
    // then added.
    const int widest = metrics.horizontalAdvance("B-3 with a long name") * 15;
    EXPECT_EQ(flex->ColWidth(1), 30 + widest + 100) << "the shorter values after it do not narrow it";
}

TEST_F(RecordViewTest, ProgressEndsAt100Percent)
{
    grid->Show_Record("SELECT * FROM samples");
    EXPECT_EQ(grid->TotalRecord(), 4);
    EXPECT_EQ(grid->findChild<QLabel*>("Label2")->text(), "100  % Completed");
    EXPECT_EQ(grid->findChild<QLabel*>("Label1")->text(), "Please Wait ... ");
}

TEST_F(RecordViewTest, RecordAlignmentIsGivenToEveryDataCell)
{
    grid->RecordAlignment(4);
    grid->Show_Record("SELECT * FROM samples");
    EXPECT_EQ(flex->cellAt(4, 2).alignment, 4);
    EXPECT_EQ(flex->cellAt(1, 1).alignment, 4);
}

TEST_F(RecordViewTest, NoRecordLeavesTheGridAsItWasAndUsable)
{
    shape(3, 3);
    grid->TextMatrix(1, 1, "kept");
    grid->Show_Record("SELECT * FROM empty_table");
    EXPECT_EQ(grid->TextMatrix(1, 1), "kept");
    EXPECT_FALSE(grid->LoadRecord());
    // Opening the editor by a click shows that the grid takes input again after the empty result.
    click(1, 1);
    EXPECT_TRUE(text1()->isVisible());
}

TEST_F(RecordViewTest, AFailingQueryIsAnErrorAndLeavesTheGridUsable)
{
    // A try block rather than EXPECT_THROW, because the error's number and its text are checked
    // too.
    try {
        grid->Show_Record("SELECT * FROM no_such_table");
        FAIL() << "the query cannot run";
    } catch (const GridError& e) {
        EXPECT_EQ(e.number(), GridError::DatabaseError);
        EXPECT_NE(std::string(e.what()).find("no_such_table"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(grid->LoadRecord());
}

TEST_F(RecordViewTest, WithoutADatabaseShowRecordIsAnError)
{
    grid->DataName(nullptr);
    EXPECT_THROW(grid->Show_Record("SELECT 1"), GridError);
    EXPECT_FALSE(grid->LoadRecord());
}

TEST_F(RecordViewTest, DataNameReturnsTheSameDatabaseEachTime)
{
    EXPECT_EQ(grid->DataName(), db);
    EXPECT_EQ(grid->DataName(), db);
}

TEST_F(RecordViewTest, LoadingRaisesCellEventsButNoClickAndOpensNoEditor)
{
    grid->EditEnable(true);
    click(1, 1);  // the mouse rests on a data cell
    // Drops the events of the click itself, so that those read below come from the load alone.
    events.clear();
    grid->Show_Record("SELECT * FROM samples");
    EXPECT_TRUE(only(events, "Click").empty());
    EXPECT_FALSE(only(events, "RowColChange").empty());
    EXPECT_FALSE(text1()->isVisible());
}

// A table of count records (id, name), for the loads that take a while.
static void addBigTable(Database& db, int count)
{
    db.Execute("CREATE TABLE big (id INTEGER, name TEXT)");
    // The recursion adds i + 1 while i is below the count and so stops at the count: 3 gives (1,
    // boring 1), (2, boring 2) and (3, boring 3).
    db.Execute(QStringLiteral("INSERT INTO big WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < %1) SELECT i, 'boring ' || i FROM n")
                   .arg(count));
}

TEST_F(RecordViewTest, AThousandRecordsLoadWhole)
{
    addBigTable(*db, 1000);
    grid->AutoFixCol(true);
    grid->Show_Record("SELECT * FROM big");
    EXPECT_EQ(grid->Rows(), 1001);
    EXPECT_EQ(grid->TotalRecord(), 1000);
    EXPECT_EQ(row(1000), (Strings{" 1000", "1000", "boring 1000"}));
    EXPECT_EQ(grid->findChild<QLabel*>("Label2")->text(), "100  % Completed");
    EXPECT_FALSE(grid->LoadRecord());
}

// The load ends on the last record, in sight, after one scroll rather than one per record.
TEST_F(RecordViewTest, TheLoadEndsWithTheLastRecordInSight)
{
    addBigTable(*db, 300);
    QScrollBar* bar = flex->verticalScrollBar();
    int moves = 0;
    QObject::connect(bar, &QScrollBar::valueChanged, [&] { ++moves; });
    grid->Show_Record("SELECT * FROM big");
    // Lets pending layout and scrolling finish before the positions and the number of moves are
    // read.
    QApplication::processEvents();
    EXPECT_EQ(current(), std::make_pair(300, 2));
    const QRect last = flex->visualRect(flex->model()->index(300, 2));
    EXPECT_TRUE(flex->viewport()->rect().contains(last)) << "the last record is not wholly in sight";
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(moves, 1);
}

TEST_F(RecordViewTest, AHostThatDeletesTheGridMidLoadEndsTheLoad)
{
    addBigTable(*db, 1000);
    // A zero timer fires only when an event loop runs, so the deletion takes place inside
    // Show_Record. Setting grid to null keeps later code from using the dead pointer, and lets the
    // last check prove that the timer ran.
    QTimer::singleShot(0, [this] {
        delete grid;
        grid = nullptr;
    });
    grid->Show_Record("SELECT * FROM big");  // returns at once, touching nothing of the grid
    EXPECT_EQ(grid, nullptr);
}
