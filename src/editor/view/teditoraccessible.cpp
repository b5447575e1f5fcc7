/*
 * Presents the editing control to Qt's accessibility layer as editable text, so that assistive
 * tools can read, select, edit and locate what it shows. Callers count in UTF-16 units with two
 * for each line end, while the document counts UTF-8 bytes, so offsets pass through a table of
 * line starts that is rebuilt when the editor's text revision moves. Changes go through the model
 * or the editor's commands, followed by a refresh where the model was touched directly. In the
 * other direction, the editor's change flags lead to a comparison with the last announced text,
 * and the resulting events go to Qt or to an installed listener.
 */
#include "editor/view/teditoraccessible.h"

#include <QScrollBar>
#include <QWidget>

#include <algorithm>

#include "core/text/utf8.h"
#include "editor/model/wraplayout.h"
#include "editor/view/teditor.h"

namespace lumora::editor {

namespace {

// UTF-16 units of UTF-8 text: a four-byte sequence is a surrogate pair,
// continuation bytes count nothing.
int Utf16Length(std::string_view s) {
  int n = 0;
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    // The lead byte alone decides: "aé" followed by an emoji is 1 + 2 + 4 bytes and counts 1 + 1 +
    // 2 = 4 units.
    if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
  }
  return n;
}

// The byte offset within s of the first character that starts at or after
// `units` UTF-16 units (a position inside a surrogate pair goes back to the pair).
std::size_t ByteOfUnits(std::string_view s, int units) {
  std::size_t i = 0;
  int n = 0;
  while (i < s.size()) {
    std::size_t next = i;
    NextCodePoint(s, next);
    const int w = static_cast<unsigned char>(s[i]) >= 0xF0 ? 2 : 1;
    // With an "a" before a surrogate pair, units = 2 stops here since 1 + 2 > 2, and byte 1 is
    // returned. Units past the end give s.size().
    if (n + w > units) break;
    n += w;
    i = next;
  }
  return i;
}

// Whether the byte at i continues a UTF-8 sequence (so no character starts there).
bool IsContinuation(const std::string& s, std::size_t i) {
  // The end of the text counts as a character start, so the loops in Notify that step back to a
  // whole character stop there.
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

QString QStr(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

TAccessibleEventListener gListener = nullptr;

// Notify builds its events on the stack, so a listener may use the pointer only during the call.
void Send(QAccessibleEvent* event) {
  if (gListener) {
    gListener(event);
  } else {
    QAccessible::updateAccessibility(event);
  }
}

QAccessibleInterface* EditorFactory(const QString& className, QObject* object) {
  // The name check is what allows the static_cast below. Returning nullptr for other classes
  // leaves them to Qt's remaining factories.
  if (className == QLatin1String(TEditor::staticMetaObject.className()) && object && object->isWidgetType()) {
    return new TEditorAccessible(static_cast<TEditor*>(object));
  }
  return nullptr;
}

}  // namespace

TEditorAccessible::TEditorAccessible(TEditor* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {
  // The baseline for the first comparison in Notify.
  announced_ = editor->Text();
}

TEditor* TEditorAccessible::Editor() const { return static_cast<TEditor*>(widget()); }

void* TEditorAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The result is a void pointer, so each cast must first pick the right base subobject; returning
  // plain `this` would give callers a wrong address.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TEditorAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = true;
  s.multiLine = true;
  s.selectableText = true;
  s.focusable = true;
  return s;
}

QString TEditorAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return QStr(Editor()->Text());
  return QAccessibleWidget::text(t);
}

// ---- offsets -------------------------------------------------------------------

void TEditorAccessible::Index() const {
  const TEditor* e = Editor();
  // Each conversion calls Index first, so an unchanged revision must cost next to nothing; the
  // full pass over the lines runs once per text change.
  if (indexedRevision_ == e->TextRevision()) return;
  const TextDocument& doc = e->Model().Document();
  lineStart16_.clear();
  lineStart16_.reserve(doc.LineCount() + 1);
  int total = 0;
  for (TextDocument::LineCursor c(doc, 0); c.Valid(); c.Next()) {
    lineStart16_.push_back(total);
    // Two units stand for the CR and LF that c.Text() leaves out; the last line has no line end.
    // Lines "ab" and "c" give starts 0 and 4.
    total += Utf16Length(c.Text()) + (c.IsLast() ? 0 : 2);
    if (c.IsLast()) break;
  }
  // One entry more than there are lines: the total, 5 in that example. characterCount and the
  // clamp in ByteOfUtf16 read it through back().
  lineStart16_.push_back(total);
  indexedRevision_ = e->TextRevision();
}

int TEditorAccessible::Utf16OfByte(std::size_t offset) const {
  Index();
  const TextDocument& doc = Editor()->Model().Document();
  offset = std::min(offset, doc.Length());
  const std::size_t line = doc.LineOfOffset(offset);
  const std::string_view text = doc.Line(line);
  const std::size_t within = offset - doc.LineStart(line);
  if (within > text.size()) {  // between the CR and the LF of the line end
    // In "ab", CR, LF, "c", byte 3 lies 3 into a line of 2 bytes, which gives 0 + 2 + 1 = 3 units.
    return lineStart16_[line] + Utf16Length(text) + static_cast<int>(within - text.size());
  }
  return lineStart16_[line] + Utf16Length(text.substr(0, within));
}

std::size_t TEditorAccessible::ByteOfUtf16(int index) const {
  Index();
  const TextDocument& doc = Editor()->Model().Document();
  index = std::clamp(index, 0, lineStart16_.back());
  const auto lines = lineStart16_.end() - 1;
  const std::size_t line = static_cast<std::size_t>(std::upper_bound(lineStart16_.begin(), lines, index) -
                                                    lineStart16_.begin()) - 1;
  const std::string_view text = doc.Line(line);
  const int within = index - lineStart16_[line];
  const int length = Utf16Length(text);
  // Mirrors the line-end case of Utf16OfByte, so a position between CR and LF survives the round
  // trip.
  if (within > length) return doc.LineStart(line) + text.size() + static_cast<std::size_t>(within - length);
  return doc.LineStart(line) + ByteOfUnits(text, within);
}

int TEditorAccessible::characterCount() const {
  Index();
  return lineStart16_.back();
}

QString TEditorAccessible::text(int startOffset, int endOffset) const {
  const int count = characterCount();
  startOffset = std::clamp(startOffset, 0, count);
  // A negative end means the end of the text. Crossed or empty ranges give an empty string.
  endOffset = endOffset < 0 ? count : std::clamp(endOffset, 0, count);
  if (startOffset >= endOffset) return {};
  return QStr(Editor()->Model().Document().TextRange(ByteOfUtf16(startOffset), ByteOfUtf16(endOffset)));
}

// A line is a display row, as the caret moves over them; a row that ends its
// line takes the line end along.
QString TEditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const {
  if (boundaryType != QAccessible::LineBoundary) {
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
  }
  const TextDocument& doc = Editor()->Model().Document();
  const std::size_t row = doc.RowOfOffset(ByteOfUtf16(offset));
  const RowInfo info = doc.Row(row);
  // Ending at the next row's start leaves no gap between neighbouring rows; the last row has no
  // successor and ends with the text.
  const std::size_t end = row + 1 < doc.RowCount() ? doc.Row(row + 1).offset : doc.Length();
  *startOffset = Utf16OfByte(info.offset);
  *endOffset = Utf16OfByte(end);
  return text(*startOffset, *endOffset);
}

// ---- caret and selection -----------------------------------------------------

int TEditorAccessible::cursorPosition() const { return Utf16OfByte(Editor()->Model().CaretOffset()); }

void TEditorAccessible::setCursorPosition(int position) {
  TEditor* e = Editor();
  e->Model().SetCaretOffset(ByteOfUtf16(position));
  // The model was changed directly, so without this the control would neither send its signals nor
  // repaint.
  e->Refresh();
  e->ScrollCaretIntoView();
}

int TEditorAccessible::selectionCount() const { return Editor()->Model().HasSelection() ? 1 : 0; }

void TEditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const EditorModel& m = Editor()->Model();
  if (selectionIndex != 0 || !m.HasSelection()) {
    *startOffset = *endOffset = 0;
    return;
  }
  *startOffset = Utf16OfByte(m.SelStart());
  *endOffset = Utf16OfByte(m.SelEnd());
}

// Shared by the selection calls and the editing calls below, which first mark their range here and
// then run an editor command on it.
void TEditorAccessible::SelectUtf16(int start, int end) {
  TEditor* e = Editor();
  e->Model().Select(ByteOfUtf16(start), ByteOfUtf16(end));
  e->Refresh();
}

// One selection at a time: adding one replaces it.
void TEditorAccessible::addSelection(int startOffset, int endOffset) { SelectUtf16(startOffset, endOffset); }

void TEditorAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  Editor()->Model().ClearSelection();
  Editor()->Refresh();
}

void TEditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) SelectUtf16(startOffset, endOffset);
}

// ---- geometry ------------------------------------------------------------------

QRect TEditorAccessible::characterRect(int offset) const {
  const TEditor* e = Editor();
  const TextDocument& doc = e->Model().Document();
  const std::size_t byte = ByteOfUtf16(offset);
  const std::size_t row = doc.RowOfOffset(byte);
  const RowInfo info = doc.Row(row);
  const std::string_view text = doc.RowText(row);
  const int tab = doc.Layout().tabWidth;
  // An offset inside the line end lies beyond the row's text and is held to its end.
  const std::size_t upto = std::min(byte - info.offset, text.size());
  int col = 0;
  // Columns must be added up from the row's start, because a character may take two of them and a
  // tab's width depends on the column where it begins.
  for (std::size_t i = 0; i < upto;) col += CharColumns(NextCodePoint(text, i), col, tab);
  // At the end of a row there is no character to measure, so one column keeps the rectangle from
  // being empty.
  int width = 1;
  if (upto < text.size()) {
    std::size_t i = upto;
    width = CharColumns(NextCodePoint(text, i), col, tab);
  }
  const QPoint topLeft = e->viewport()->mapToGlobal(e->PointOfRowCol(row, col));
  // Each column includes the character margin: with 8-pixel columns and a margin of 1, a
  // two-column character is 18 pixels wide.
  return {topLeft, QSize(width * (e->AveCharWidth() + e->CharMargin()), e->RowHeight())};
}

int TEditorAccessible::offsetAtPoint(const QPoint& point) const {
  const TEditor* e = Editor();
  const QPoint local = e->viewport()->mapFromGlobal(point);
  // Points outside the viewport give -1, tested before RowColAtPoint because that returns the
  // nearest row and column even for them.
  if (!e->viewport()->rect().contains(local)) return -1;
  std::size_t row = 0;
  int col = 0;
  e->RowColAtPoint(local, row, col);
  const TextDocument& doc = e->Model().Document();
  const std::string_view text = doc.RowText(row);
  const int tab = doc.Layout().tabWidth;
  std::size_t i = 0;
  for (int c = 0; i < text.size();) {
    std::size_t next = i;
    const int w = CharColumns(NextCodePoint(text, next), c, tab);
    // Stops at the character that covers the column: a two-column character at 0 is hit by columns
    // 0 and 1, since 0 + 2 > 1. Right of the text the loop runs out and the row's end is returned.
    if (c + w > col) break;
    c += w;
    i = next;
  }
  return Utf16OfByte(doc.Row(row).offset + i);
}

void TEditorAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
  TEditor* e = Editor();
  const std::size_t row = e->Model().Document().RowOfOffset(ByteOfUtf16(startIndex));
  const auto visible = static_cast<std::size_t>(e->VisibleRows());
  // A row already in view does not scroll. Otherwise it goes to the middle: with 20 visible rows,
  // row 100 gives top row 90. Near the start the top is 0, as the unsigned subtraction would wrap.
  if (row < e->TopRow() || row >= e->TopRow() + visible) e->SetTopRow(row > visible / 2 ? row - visible / 2 : 0);
}

QString TEditorAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
  // Colours come from syntax colouring and say nothing a reader needs.
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

// ---- editing -------------------------------------------------------------------

void TEditorAccessible::deleteText(int startOffset, int endOffset) {
  SelectUtf16(startOffset, endOffset);
  Editor()->DeleteSelection();
}

void TEditorAccessible::insertText(int offset, const QString& text) {
  SelectUtf16(offset, offset);
  // ReplaceSelection makes the insertion one undoable step; toStdString supplies the UTF-8 it
  // takes.
  Editor()->ReplaceSelection(text.toStdString());
}

void TEditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  SelectUtf16(startOffset, endOffset);
  Editor()->ReplaceSelection(text.toStdString());
}

// ---- events --------------------------------------------------------------------

void TEditorAccessible::Notify(bool textChanged, bool caretMoved, bool selectionChanged) {
  TEditor* e = Editor();
  if (textChanged) {
    // What changed is the stretch between the common beginning and end of the
    // text before and after, compared as bytes (no conversion of the whole
    // text) and widened to whole characters.
    std::string now = e->Text();
    const std::string& was = announced_;
    const std::size_t limit = std::min(now.size(), was.size());
    // Bytes can agree inside a character: é and è share their first byte, so head would be 1.
    // Stepping back to 0 reports the whole character as replaced.
    std::size_t head = static_cast<std::size_t>(std::mismatch(now.begin(), now.begin() + limit, was.begin()).first -
                                                now.begin());
    while (head > 0 && (IsContinuation(now, head) || IsContinuation(was, head))) --head;
    // The tail may use only what head left over, or the two would overlap. From "aa" to "aaa" head
    // is 2 and tail 0, so one "a" is inserted at 2. Testing `now` alone is enough below, as the
    // common tail has the same bytes in both texts.
    std::size_t tail = static_cast<std::size_t>(
        std::mismatch(now.rbegin(), now.rbegin() + (limit - head), was.rbegin()).first - now.rbegin());
    while (tail > 0 && IsContinuation(now, now.size() - tail)) --tail;
    const QString removed = QStr(was.substr(head, was.size() - head - tail));
    const QString inserted = QStr(now.substr(head, now.size() - head - tail));
    // The text before head is the same in both versions, so this offset fits the removed text as
    // well as the inserted one.
    const int at = Utf16OfByte(head);
    if (removed.isEmpty() && !inserted.isEmpty()) {
      QAccessibleTextInsertEvent ev(e, at, inserted);
      Send(&ev);
    } else if (!removed.isEmpty() && inserted.isEmpty()) {
      QAccessibleTextRemoveEvent ev(e, at, removed);
      Send(&ev);
    } else if (!removed.isEmpty()) {
      QAccessibleTextUpdateEvent ev(e, at, removed, inserted);
      Send(&ev);
    }
    // `was` refers to announced_, so this must come after both pieces have been cut out.
    announced_ = std::move(now);
  }
  if (caretMoved) {
    QAccessibleTextCursorEvent ev(e, cursorPosition());
    Send(&ev);
  }
  if (selectionChanged) {
    int start = cursorPosition(), end = start;
    selection(0, &start, &end);
    // Without a selection, selection() has written 0 to both ends; the caret's position is put
    // back so that the event reports an empty range there and not at the start of the text.
    if (selectionCount() == 0) start = end = cursorPosition();
    QAccessibleTextSelectionEvent ev(e, start, end);
    Send(&ev);
  }
}

void InstallEditorAccessibility() {
  // The static initialiser runs once, so repeated calls do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(EditorFactory);
    return true;
  }();
  (void)installed;
}

void NotifyEditorAccessibility(TEditor* editor, bool textChanged, bool caretMoved, bool selectionChanged) {
  // With nobody listening, this returns before an interface is created or the text is copied and
  // compared.
  if (!QAccessible::isActive() && !gListener) return;
  if (auto* a = dynamic_cast<TEditorAccessible*>(QAccessible::queryAccessibleInterface(editor))) {
    a->Notify(textChanged, caretMoved, selectionChanged);
  }
}

// Passing nullptr sends events to Qt again.
void SetEditorAccessibilityListener(TAccessibleEventListener listener) { gListener = listener; }

}  // namespace lumora::editor
