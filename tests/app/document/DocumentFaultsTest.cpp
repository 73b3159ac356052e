// The document window keeps the user's work: a defaults file it cannot read is
// kept and not written over, and typing into a grid that takes no text does not
// mark the log changed.
#include "DocumentFixture.h"

#include "core/DocumentFile.h"
#include "core/DefaultsFile.h"

#include <grid/QV_Grid.h>

#include <QAbstractItemView>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

using namespace stratik;

namespace {

TEST_F(DocumentTest, ADefaultsFileThatDoesNotParseIsKeptAndReportedOnce)
{
    const QByteArray damaged = "<Defaults><ComboList ID=\"Project:\">\r\nHarbour Works\r\n</Combo";
    for (const QByteArray& content : {damaged, QByteArray("<Template Version=\"2.9\"></Template>")}) {
        write("defaults.ini", content);
        headerPickLists = {};
        defaultsRead = false;
        ui::ScriptedResponder responder;
        responder.answerMessage(ui::Answer::Ok);
        auto first = newWindow();
        auto second = newWindow();
        ASSERT_EQ(responder.messageTexts().size(), 1) << "said once";
        EXPECT_TRUE(responder.messageTexts()[0].contains(file("defaults.ini")));
        first->setPickList(1, {"Typed in this run"});
        first->savedefaults();
        second->Form_QueryUnload();
        EXPECT_EQ(read("defaults.ini"), content);
    }
    // The next run that reads a good file writes again.
    write("defaults.ini", "<Defaults></Defaults>");
    defaultsRead = false;
    auto window = newWindow();
    window->savedefaults();
    EXPECT_TRUE(read("defaults.ini").contains("ComboList"));
}

class ReadOnlyGridTyping : public DocumentTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReadOnlyGridTyping, DoesNotMarkTheLogModified)
{
    doc_->show();
    doc_->TabStrip1()->setCurrentIndex(GetParam() - 1);
    QV_Grid* grids[] = {doc_->QV_Grid1(), doc_->QV_Grid2(), doc_->QV_Grid3()};
    QV_Grid* grid = grids[GetParam() - 1];
    ASSERT_FALSE(grid->EditEnable());
    doc_->modified(false);
    const QString before = grid->TextMatrix(1, 1);
    QTest::keyClicks(grid, "abc");
    if (auto* view = grid->findChild<QAbstractItemView*>())
        QTest::keyClicks(view, "abc");
    EXPECT_FALSE(doc_->changeddata());
    EXPECT_EQ(grid->TextMatrix(1, 1), before);

    // Typing where text is taken still marks it.
    QTest::keyClicks(doc_->inputvalue(1)->lineEdit(), "x");
    EXPECT_TRUE(doc_->changeddata());
}

INSTANTIATE_TEST_SUITE_P(Grids, ReadOnlyGridTyping, ::testing::Values(1, 2, 3));

} // namespace

namespace {

QByteArray logs(const QStringList& labels)
{
    QByteArray text = "<Document Title=\"Stratik\" Version=\"2.9.0\">";
    for (const QString& label : labels)
        text += "<Dataset Label=\"" + label.toUtf8() + "\"></Dataset>\n";
    return text + "</Document>\n";
}

// The tree kept between actions is the file's only while the file is unchanged
// and only once a change to it has been written.
TEST_F(DocumentTest, TheKeptDocumentTreeNeverHidesTheFile)
{
    write("kept.stk", logs({"A", "B"}));
    DocumentFile first;
    ASSERT_TRUE(first.open(file("kept.stk")));
    EXPECT_EQ(first.labels(), QStringList({"A", "B"}));

    // Another program rewrites the file.
    write("kept.stk", logs({"A", "B", "C"}));
    DocumentFile second;
    ASSERT_TRUE(second.open(file("kept.stk")));
    EXPECT_EQ(second.labels(), QStringList({"A", "B", "C"}));

    // A change that could not be written is not what the next reader sees.
    ASSERT_TRUE(second.dataset(0).removeFromTree());
    ASSERT_TRUE(QFile::setPermissions(file("kept.stk"), QFile::ReadOwner));
    QString why;
    EXPECT_FALSE(second.save(&why));
    EXPECT_EQ(why, "the file is read-only");
    second.discard();
    DocumentFile third;
    ASSERT_TRUE(third.open(file("kept.stk")));
    EXPECT_EQ(third.labels(), QStringList({"A", "B", "C"}));

    // A change that was written is.
    ASSERT_TRUE(QFile::setPermissions(file("kept.stk"), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(third.dataset(1).removeFromTree());
    ASSERT_TRUE(third.save(&why)) << why.toStdString();
    DocumentFile fourth;
    ASSERT_TRUE(fourth.open(file("kept.stk")));
    EXPECT_EQ(fourth.labels(), QStringList({"A", "C"}));
    DocumentFile::forgetLastDocument();
    DocumentFile parsed;
    ASSERT_TRUE(parsed.open(file("kept.stk")));
    EXPECT_EQ(parsed.labels(), QStringList({"A", "C"}));
}

} // namespace
