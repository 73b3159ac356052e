#pragma once
// The printed names of the log header's slots as a template stores them. Each slot
// is tied to header input 1 to 18 by its screen-caption index; an element matches
// an index when the leading number of its index attribute equals it.
#include <QString>

namespace stratik {

// The "Label" of the last "FirstPage/Header" whose "ScreenCaptionIndex" matches
// index; "" when none matches or the template does not load.
QString getHeaderLabel(int index, const QString& templatePath);

// The "LabelWidth" (a sample text whose printed width is the label's) of that same
// header; "XXXXX" when none matches or the template does not load.
QString getHeaderLabelWidth(int index, const QString& templatePath);

// Writes caption into every matching "Screen/ScreenCaption" ("Caption"), and label
// and labelWidth into every matching "Header" under "FirstPage", "Key" and
// "RemainingPages"; a caption or label that is blank after trimming spaces is stored
// as " ", the width as given. Missing sections are skipped. Saves the template in
// place (atomically). False, with the reason naming the file in *error and the file
// untouched, when it does not load or cannot be written.
bool setHeaderCaption(int index, const QString& caption, const QString& label, const QString& labelWidth,
                      const QString& templatePath, QString* error = nullptr);

} // namespace stratik
