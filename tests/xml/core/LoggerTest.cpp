/*
 * Feeds a Logger contexts, errors and data and compares the exact text of its XML, plain text and
 * HTML renderings, its last-error summary and its saved file. Entries build up inside contexts
 * opened by enterContext and closed by leaveContext. The flag given on entry marks the context
 * whose leaving produces the summary, so the order of these calls decides what the summary shows.
 * Each helper renders into a fresh buffer, which lets a test look at the same log in several
 * forms.
 */
#include "core/Logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string xml(Logger& log)
{
    StringBuffer out;
    log.renderXml(out);
    return out.getString();
}

std::string text(Logger& log)
{
    StringBuffer out;
    log.renderText(out);
    return out.getString();
}

std::string html(Logger& log)
{
    StringBuffer out;
    log.renderHtml(out);
    return out.getString();
}

std::string summary(Logger& log)
{
    StringBuffer out;
    log.appendLastErrorText(out);
    return out.getString();
}

} // namespace

TEST(Logger, SuccessfulCallLeavesNoTrace)
{
    Logger log;
    log.trimLog();
    EXPECT_TRUE(log.enterContext("GetTag", true));
    log.leaveContext();
    // A context left without an error takes its own entry with it, so a run of successful calls
    // does not fill the log.
    EXPECT_EQ(log.activityLog().entryCount(), 0);
    EXPECT_EQ(xml(log), "");
    EXPECT_EQ(summary(log), "");
}

TEST(Logger, FailedCallSummary)
{
    Logger log;
    log.enterContext("LoadXml", true);
    log.logError("Parameter is NULL");
    log.leaveContext();
    EXPECT_EQ(summary(log), "(LoadXml)\nParameter is NULL");
    EXPECT_EQ(xml(log), "<NorvaneLog>\n<LoadXml>\n    <error>Parameter is NULL</error>\n</LoadXml>\n</NorvaneLog>\n");
    // The next call empties the summary.
    log.enterContext("GetXml", true);
    log.leaveContext();
    // GetXml had no error, so the summary tells about the latest flagged call and not about the
    // latest error.
    EXPECT_EQ(summary(log), "");
}

TEST(Logger, MultiLineError)
{
    Logger log;
    log.logError("a\r\nb");
    // The line break splits the error into two entries, the second indented by two blanks. XML
    // joins them again in one CDATA section, while the summary indents the second line by six
    // blanks. With no context open, the error reaches the summary at once.
    ASSERT_EQ(log.activityLog().entryCount(), 2);
    EXPECT_EQ(xml(log), "<NorvaneLog>\n<error><![CDATA[a\n  b]]></error>\n</NorvaneLog>\n");
    EXPECT_EQ(text(log), "a\r\n  b\r\n");
    EXPECT_EQ(summary(log), "a\n      b");
}

TEST(Logger, OneContextOneDataItemRenderings)
{
    Logger log;
    log.enterContext("SaveXml", true);
    log.logData("filename", "a&b.xml");
    // The context is still open here, and the rendering supplies its end tag. The ampersand puts
    // the value in a CDATA section, whereas HTML escapes it. Text and HTML leave out the context
    // name.
    EXPECT_EQ(xml(log), "<NorvaneLog>\n<SaveXml>\n    <filename><![CDATA[a&b.xml]]></filename>\n</SaveXml>\n</NorvaneLog>\n");
    EXPECT_EQ(text(log), "filename: a&b.xml\r\n");
    EXPECT_EQ(html(log), "filename: a&amp;b.xml<br>");
}

TEST(Logger, DataValuesAndNames)
{
    Logger log;
    // The name must serve as an XML tag: outer blanks are cut and the inner one becomes an
    // underscore, giving my_value.
    EXPECT_TRUE(log.logData(" my value ", "1 < 2"));
    // A CDATA section ends at the first "]]>", so a value that contains this mark is escaped
    // instead of wrapped.
    EXPECT_TRUE(log.logData("both", "<![CDATA[x]]> & <"));
    EXPECT_TRUE(log.logDataInt("count", -3));
    // A name that is blank after trimming and an empty error are both refused, and neither shows
    // up in the renderings below.
    EXPECT_FALSE(log.logData("   ", "x"));
    EXPECT_FALSE(log.logError(""));
    // Raw XML goes into the XML rendering unescaped, so the caller must pass well-formed markup.
    log.logXml("<raw a=\"1\"/>");
    log.logDebug("hidden");
    log.logInfo("shown \"q\"");
    EXPECT_EQ(xml(log), "<NorvaneLog>\n"
                        "<my_value><![CDATA[1 < 2]]></my_value>\n"
                        "<both>&lt;![CDATA[x]]&gt; &amp; &lt;</both>\n"
                        "<count>-3</count>\n"
                        "<raw a=\"1\"/>\n"
                        "<debug>hidden</debug>\n"
                        "<info>shown \"q\"</info>\n"
                        "</NorvaneLog>\n");
    // The debug entry appears in the XML rendering only.
    EXPECT_EQ(text(log), "my_value: 1 < 2\r\nboth: <![CDATA[x]]> & <\r\ncount: -3\r\n__xml__: <raw a=\"1\"/>\r\n"
                         "shown \"q\"\r\n");
    EXPECT_EQ(html(log), "my_value: 1 &lt; 2<br>both: &lt;![CDATA[x]]&gt; &amp; &lt;<br>count: -3<br>"
                         "__xml__: &lt;raw a=&quot;1&quot;/&gt;<br>shown &quot;q&quot;<br>");
}

TEST(Logger, NestedContextsSummariseAtTheFlaggedOne)
{
    Logger log;
    log.enterContext("Outer", true);
    log.enterContext("Inner", false);
    log.logError("deep");
    log.leaveContext(); // Inner has no flag: the error waits
    EXPECT_EQ(summary(log), "");
    log.logData("file", "x");
    log.leaveContext();
    // The summary covers the flagged context as a whole, so data logged after the error is in it
    // too, in the order of logging.
    EXPECT_EQ(summary(log), "(Outer)\n(Inner)\ndeep\nfile: x");
    EXPECT_EQ(xml(log), "<NorvaneLog>\n<Outer>\n    <Inner>\n        <error>deep</error>\n    </Inner>\n"
                        "    <file>x</file>\n</Outer>\n</NorvaneLog>\n");
}

TEST(Logger, UnclosedContextsAreClosedWithoutIndent)
{
    Logger log;
    log.enterContext("A", true);
    log.enterContext("B", true);
    log.logInfo("i");
    // The end tags that the rendering adds start at the left edge, unlike that of a context closed
    // by leaveContext, which lines up with its start tag.
    EXPECT_EQ(xml(log), "<NorvaneLog>\n<A>\n    <B>\n        <info>i</info>\n</B>\n</A>\n</NorvaneLog>\n");
}

TEST(Logger, TrimEmptiesOnlyOverTheMaximum)
{
    Logger log;
    for (int i = 0; i < 15000; ++i) log.logInfo("x");
    log.trimLog();
    // 15000 entries are exactly the default maximum and stay. One more makes trimLog drop the
    // whole log, not just the oldest entry.
    EXPECT_EQ(log.activityLog().entryCount(), 15000);
    log.logInfo("one more");
    log.trimLog();
    EXPECT_EQ(log.activityLog().entryCount(), 0);
    log.setMaxEntries(2);
    for (int i = 0; i < 3; ++i) log.logInfo("x");
    log.trimLog();
    EXPECT_EQ(log.activityLog().entryCount(), 0);
}

TEST(Logger, SaveXmlLog)
{
    std::string path = ::testing::TempDir() + "log_" + std::to_string(::getpid()) + ".xml";
    Logger log;
    // An empty log is still saved successfully, with a short notice in place of entries.
    ASSERT_TRUE(log.saveXmlLog(false, path.c_str()));
    std::ifstream in(path, std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved, "<?xml version=\"1.0\"  encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
                     "<NorvaneLog>The log is empty</NorvaneLog>");

    log.logError("bad");
    // Passing true adds a date to the error. Its value changes from run to run, so only the text
    // before and after it is compared.
    ASSERT_TRUE(log.saveXmlLog(true, path.c_str()));
    std::ifstream again(path, std::ios::binary);
    saved.assign((std::istreambuf_iterator<char>(again)), {});
    // Finding the header at position 0 with the new error right behind it shows that the earlier
    // file was replaced and not appended to.
    EXPECT_EQ(saved.find("<?xml version=\"1.0\"  encoding=\"utf-8\" standalone=\"yes\" ?>\r\n<NorvaneLog>\r\n<error date=\""), 0u);
    EXPECT_TRUE(saved.ends_with("\">bad</error>\r\n</NorvaneLog>\r\n"));
    EXPECT_FALSE(log.saveXmlLog(false, nullptr));
    EXPECT_FALSE(log.saveXmlLog(false, "/nonexistent-dir/x.xml"));
    std::remove(path.c_str());
}
