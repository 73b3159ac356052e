#include "print/SamplerLegend.h"

#include "core/ProgramState.h"
#include "core/XmlNode.h"
#include "document/frmDocument.h"

#include <text/numbers.h>

namespace stratik {
namespace {

int wholeNumber(const QString& text)
{
    return text::toInt16(text::val(text.trimmed().toStdString())).value_or(0);
}

} // namespace

bool buildSamplerLegend(const QString& templatePath)
{
    XmlNode root = XmlNode::create();
    if (!root || !root.loadFile(templatePath))
        return false;

    XmlNode print = root.childWithTag(QStringLiteral("Print"));
    XmlNode logFont = print.childWithTag(QStringLiteral("LogFont"));
    logTextSize = text::val(logFont.attr(QStringLiteral("TextSize")).trimmed().toStdString());

    if (XmlNode screen = root.childWithTag(QStringLiteral("Screen")); screen && activeDocument) {
        const int count = screen.countWithTag(QStringLiteral("ScreenCaption"));
        for (int k = 0; k < count; ++k) {
            XmlNode caption = screen.nthChildWithTag(QStringLiteral("ScreenCaption"), k);
            activeDocument->setHeaderCaption(wholeNumber(caption.attr(QStringLiteral("Index"))),
                                             caption.attr(QStringLiteral("Caption")));
        }
    }

    for (int lab = 1; lab <= 7; ++lab)
        labCaptions[lab] = QStringLiteral("n/a  ");
    const int columns = print.countWithTag(QStringLiteral("Column"));
    for (int k = 0; k < columns; ++k) {
        XmlNode column = print.nthChildWithTag(QStringLiteral("Column"), k);
        if (column.attr(QStringLiteral("Type")) != QStringLiteral("lab"))
            continue;
        const int id = wholeNumber(column.attr(QStringLiteral("ID")));
        if (id < 1 || id > 7)
            continue;
        labCaptions[id] = column.attr(QStringLiteral("Enabled")) == QStringLiteral("Yes")
                              ? column.attr(QStringLiteral("ScreenLabel"))
                              : QStringLiteral("n/a  ");
    }
    return true;
}

} // namespace stratik
