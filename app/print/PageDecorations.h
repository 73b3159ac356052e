#pragma once
// Page decorations: the footer, the figure label, the sheet number and the logo that
// the template's Global element places on every page, and the page depth spans
// (dashed and queried lines are render/DashedLines.h).
#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PageContext;
struct PrintJobState;

// The footer: the log's caption and " [<template>.tpl]" at Global/Footer, turned by
// its Rotation; not drawn at 0, 0. A failure is shown in a message box.
void printfooter(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root);

// The figure label "<FigureText> <number>" (the key figure on page 0, the log's figure
// number on log pages) aligned left, right or center on Global/Figure; nothing at 0, 0
// or without a number. The font is put back.
void printfigure(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root, int page);

// "Sheet k of K" on the key page's sheet k of K (the page's keySheet, the job's keySheets;
// "Sheet 1 of 1" for a key on one sheet), "Sheet p of n" on log pages, 12 points,
// centred on Global/SheetNumber; nothing at 0, 0 or at -1, -1 with the offsets.
void printsheet(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                const XmlNode& root, int page);

// The sheet number's text on page (0 the key page, there on its sheet keySheet from 0).
QString sheetText(const PrintJobState& job, int page, int keySheet);

// The logo picture Global/Logo centred on its position, Width wide, as high as the
// picture's proportions make it. A step of the job: it sets the page's logo box (width
// 0 and height 0 when no picture is drawn), which the page's round box leaves a gap for.
void printlogo(draw::DrawingSurface& surface, const PrintJobState& job, PageContext& context, const XmlNode& root);

// Range1 and Range2 of Global/Page; (0, 0) without them.
struct PageRange {
    double first = 0;
    double remaining = 0;
};
PageRange getPageRange(const XmlNode& root);

} // namespace stratik
