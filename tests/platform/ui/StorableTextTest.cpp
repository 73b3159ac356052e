// Text boxes take no character an XML file cannot hold, however it comes: the
// filter, and the boxes it watches once installed.
#include <ui/StorableText.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

TEST(StorableText, DropsWhatXmlCannotHoldAndKeepsTheRest)
{
    struct Case {
        QString text;
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("tab\tCR\rLF\n"), QStringLiteral("tab\tCR\rLF\n")},
        {QStringLiteral("\vvertical tab, \fform feed, \x01, \x1F"), QStringLiteral("vertical tab, form feed, , ")},
        {QString(QChar(0)) + "nul", QStringLiteral("nul")},
        {QStringLiteral("non\uFFFEcharacters\uFFFF"), QStringLiteral("noncharacters")},
        {QStringLiteral("pair \U0001F600 kept"), QStringLiteral("pair \U0001F600 kept")},
        {QStringLiteral("half ") + QChar(0xD800) + "x" + QChar(0xDC00), QStringLiteral("half x")},
        {QStringLiteral("\u00E9\u00A0\u3000\u007F"), QStringLiteral("\u00E9\u00A0\u3000\u007F")},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::storableText(c.text), c.kept) << c.text.toStdString();
}

TEST(StorableText, BoxesDropItAsItIsPasted)
{
    ui::keepTypedTextStorable();
    ui::keepTypedTextStorable(); // once is enough; twice changes nothing
    const QString pasted = QStringLiteral("Fat\vCLAY\f\tgrey\r\nwet\x01");
    QApplication::clipboard()->setText(pasted);

    QLineEdit line;
    line.show();
    line.setText(QStringLiteral("ab"));
    line.setCursorPosition(1);
    line.paste();
    EXPECT_EQ(line.text(), QStringLiteral("aFatCLAY\tgrey\r\nwetb"));
    EXPECT_EQ(line.cursorPosition(), 18) << "after what was pasted";

    QComboBox combo;
    combo.setEditable(true);
    combo.show();
    combo.lineEdit()->paste();
    EXPECT_EQ(combo.currentText(), QStringLiteral("FatCLAY\tgrey\r\nwet"));

    QTextEdit rich;
    rich.setAcceptRichText(false);
    rich.show();
    rich.setPlainText(QStringLiteral("x"));
    rich.moveCursor(QTextCursor::End);
    rich.paste();
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("xFatCLAY\tgrey\nwet"));
    rich.undo(); // the paste goes in one step, cleaning and all
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("x"));

    QPlainTextEdit plain;
    plain.show();
    plain.paste();
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("FatCLAY\tgrey\nwet"));

    // Texts set by the program are its own business (a stored file's text stays until saved).
    line.setText(pasted);
    EXPECT_EQ(line.text(), pasted);
}

} // namespace
