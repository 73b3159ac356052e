/*
 * Fills a TemplateState from a template's XML tree and passes the header captions to the window
 * through a callback. The path overload loads the file and hands its root to the other one, which
 * takes the text size, header captions, lab captions and sampler legend in that order. Values are
 * written as they are read, so a failure midway leaves the earlier ones changed.
 */
#include "print/SamplerLegend.h"

#include "core/TemplateState.h"
#include "core/Strings.h"
#include "core/XmlNode.h"
#include "print/KeyBlock.h"

#include <text/numbers.h>

namespace stratik {
namespace {

// Gives -1 where toInt16 has no value, so the callers' lower bound of 1 refuses such an index too.
int wholeNumber(const QString& text)
{
    return text::toInt16(leadingNumber(text)).value_or(-1);
}

bool readSamplerLegend(const XmlNode& key, TemplateState& values)
{
    // Cleared first, so a shorter legend leaves no items of the previous template behind.
    values.samplerSymbols = {};
    values.samplerDescriptions = {};
    const int legends = key.countWithTag(QStringLiteral("SymbolLegend"));
    for (int k = 0; k < legends; ++k) {
        XmlNode legend = key.nthChildWithTag(QStringLiteral("SymbolLegend"), k);
        if (legend.attr(QStringLiteral("Title")) != kSamplerLegendTitle)
            continue;
        const int items = legend.countWithTag(QStringLiteral("Item"));
        for (int i = 0; i < items; ++i) {
            // Item i goes to slot i + 1, as slot 0 is unused: i = 8 fills slot 9, while i = 9
            // gives 10, the array's size, and fails with the first nine already stored.
            if (i + 1 >= int(values.samplerSymbols.size()))
                return false;
            XmlNode item = legend.nthChildWithTag(QStringLiteral("Item"), i);
            const QString name = item.attr(QStringLiteral("Name"));
            values.samplerSymbols[size_t(i + 1)] =
                name.trimmed().isEmpty() ? item.attr(QStringLiteral("Symbol")) : name;
            values.samplerDescriptions[size_t(i + 1)] = item.attr(QStringLiteral("Description"));
        }
    }
    // Also reached when no legend has the title: slots 1 to 8 then stay empty and just the ninth
    // is filled.
    if (values.samplerSymbols[9].isEmpty()) {
        values.samplerSymbols[9] = QStringLiteral("Other2");
        values.samplerDescriptions[9] = QStringLiteral("Other sampler type");
    }
    return true;
}

} // namespace

bool buildSamplerLegend(const QString& templatePath, const HeaderCaptionSetter& setHeaderCaption,
                        TemplateState& values)
{
    XmlNode root = XmlNode::create();
    return root && root.loadFile(templatePath) && buildSamplerLegend(root, setHeaderCaption, values);
}

bool buildSamplerLegend(const XmlNode& root, const HeaderCaptionSetter& setHeaderCaption, TemplateState& values)
{
    XmlNode print = root.childWithTag(QStringLiteral("Print"));
    if (!print)
        return false;
    XmlNode logFont = print.childWithTag(QStringLiteral("LogFont"));
    values.logTextSize = leadingNumber(logFont.attr(QStringLiteral("TextSize")));

    XmlNode screen = root.childWithTag(QStringLiteral("Screen"));
    if (!screen)
        return false;
    // Calling an empty std::function would throw, hence the test around the whole block.
    if (setHeaderCaption) {
        const int count = screen.countWithTag(QStringLiteral("ScreenCaption"));
        for (int k = 0; k < count; ++k) {
            XmlNode caption = screen.nthChildWithTag(QStringLiteral("ScreenCaption"), k);
            const int index = wholeNumber(caption.attr(QStringLiteral("Index")));
            if (index < 1 || index > 18)
                return false;
            setHeaderCaption(index, caption.attr(QStringLiteral("Caption")));
        }
    }

    // Preset for all seven, so that an ID without a lab column doesn't keep the previous
    // template's caption.
    for (int lab = 1; lab <= 7; ++lab)
        values.labCaptions[size_t(lab)] = QStringLiteral("n/a  ");
    const int columns = print.countWithTag(QStringLiteral("Column"));
    for (int k = 0; k < columns; ++k) {
        XmlNode column = print.nthChildWithTag(QStringLiteral("Column"), k);
        if (column.attr(QStringLiteral("Type")) != QStringLiteral("lab"))
            continue;
        const int id = wholeNumber(column.attr(QStringLiteral("ID")));
        if (id < 1 || id > 7)
            return false;
        // When two lab columns share an ID the later one wins, even if it is not enabled and so
        // puts "n/a  " back.
        values.labCaptions[size_t(id)] = column.attr(QStringLiteral("Enabled")) == QStringLiteral("Yes")
                                      ? column.attr(QStringLiteral("ScreenLabel"))
                                      : QStringLiteral("n/a  ");
    }

    XmlNode key = root.childWithTag(QStringLiteral("Key"));
    // Without a "Key" element the reader is not called, so the previous sampler legend stays
    // uncleared.
    return key && readSamplerLegend(key, values);
}

} // namespace stratik
