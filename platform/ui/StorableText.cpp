/*
 * Strips characters that storage cannot hold from text as users edit it. An application-wide event
 * filter catches each widget's polish event and hooks line edits and rich or plain text editors to
 * a cleaning handler. Line edits have their text replaced, while documents have the offending
 * characters cut out in place. Both handlers rest on the same per-character test, which looks at
 * neighbours to tell a whole surrogate pair from a stray half.
 */
#include "ui/StorableText.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace ui {
namespace {

bool unstorable(const QString& text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r';
    if (c == 0xFFFE || c == 0xFFFF) return true;
    if (QChar::isHighSurrogate(c)) return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c)) return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

// A line edit's new text, cleaned where the user's edit brought such characters.
void cleanLineEdit(QLineEdit* box, const QString& text)
{
    // Removal only ever shortens the text, so equal sizes mean nothing was dropped and the box is
    // left alone.
    const QString clean = storableText(text);
    if (clean.size() == text.size()) return;
    // Counts the dropped characters as standing before the cursor: with the cursor at 5 after
    // pasting five characters, one of them dropped, it goes to 4.
    const int cursor = box->cursorPosition() - static_cast<int>(text.size() - clean.size());
    // setText does not emit textEdited, so this handler is not entered again.
    box->setText(clean);
    box->setCursorPosition(std::max(0, cursor));
}

// The characters an edit put into a document, removed within the same undo step.
void cleanDocument(QTextDocument* document, int position, int added)
{
    QTextCursor cursor(document);
    cursor.setPosition(position);
    // characterCount includes the final paragraph separator, so the last valid cursor position is
    // one less.
    cursor.setPosition(std::min(position + added, document->characterCount() - 1), QTextCursor::KeepAnchor);
    const QString text = cursor.selectedText(); // one character a position
    bool joined = false;
    // Going backwards keeps the positions of the characters still to be checked valid after each
    // removal.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!unstorable(text, i)) continue;
        if (!joined) cursor.joinPreviousEditBlock();
        joined = true;
        cursor.setPosition(position + static_cast<int>(i));
        cursor.setPosition(position + static_cast<int>(i) + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (joined) cursor.endEditBlock();
}

void watchDocument(QWidget* box, QTextDocument* document)
{
    QObject::connect(document, &QTextDocument::contentsChange, box, [document](int position, int, int added) {
        static bool cleaning = false; // the removal changes the contents again
        if (cleaning || added <= 0) return;
        cleaning = true;
        cleanDocument(document, position, added);
        cleaning = false;
    });
}

// Watches a text box once; false for any other widget.
bool watch(QObject* object)
{
    static constexpr char kWatched[] = "storableTextWatched";
    if (object->property(kWatched).toBool()) return true;
    if (auto* line = qobject_cast<QLineEdit*>(object))
        QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString& text) { cleanLineEdit(line, text); });
    else if (auto* rich = qobject_cast<QTextEdit*>(object))
        watchDocument(rich, rich->document());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        watchDocument(plain, plain->document());
    else
        return false;
    // Polish can arrive more than once; the mark prevents a second connection.
    object->setProperty(kWatched, true);
    return true;
}

// Watches each text box as it is first polished, before it is shown.
class TypedTextFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) watch(object);
        return false;
    }
};

} // namespace

QString storableText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && !unstorable(text, i)) ++i;
    if (i == text.size()) return text;
    QString clean = text.left(i);
    // Neighbours are looked up in the original text, so dropping a character never makes two stray
    // halves count as a pair.
    for (; i < text.size(); ++i)
        if (!unstorable(text, i)) clean += text.at(i);
    return clean;
}

void keepTypedTextStorable()
{
    static TypedTextFilter* filter = nullptr;
    // Without an application nothing is recorded, so a later call can still install the filter.
    if (filter || !qApp) return;
    filter = new TypedTextFilter(qApp);
    qApp->installEventFilter(filter);
    for (QWidget* widget : QApplication::allWidgets()) // those polished already
        watch(widget);
}

} // namespace ui
