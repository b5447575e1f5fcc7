// What assistive technology (a screen reader through the desktop's
// accessibility bus) sees of a TEditor: its text, caret and selection through
// Qt's text interfaces, offsets in UTF-16 units as Qt counts them, and events
// when they change. Nothing of this costs anything while no such tool listens.
#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumora::editor {

class TEditor;

class TEditorAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit TEditorAccessible(TEditor* editor);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

  // Sends the events for what changed since the last call (TEditor calls it
  // after every change, once its model is settled).
  void Notify(bool textChanged, bool caretMoved, bool selectionChanged);

 private:
  TEditor* Editor() const;
  void Index() const;  // brings the line index up to the text's revision
  int Utf16OfByte(std::size_t offset) const;
  std::size_t ByteOfUtf16(int index) const;
  void SelectUtf16(int start, int end);

  // UTF-16 start of each line (line ends count two), and the total at the end.
  mutable std::vector<int> lineStart16_;
  mutable std::uint64_t indexedRevision_ = UINT64_MAX;
  // The text as last announced, to tell what an edit inserted and removed.
  std::string announced_;
};

// Makes Qt build a TEditorAccessible for every TEditor (once per process).
void InstallEditorAccessibility();

// After a change of the editor: the events, when assistive technology listens.
void NotifyEditorAccessibility(TEditor* editor, bool textChanged, bool caretMoved, bool selectionChanged);

// Receives the editors' events in place of the bus, and counts as a listening
// tool while set (nullptr: back to the bus). Platforms without a bus, such as
// the offscreen one, never turn accessibility on, so this is how the events
// can be watched there.
using TAccessibleEventListener = void (*)(QAccessibleEvent* event);
void SetEditorAccessibilityListener(TAccessibleEventListener listener);

}  // namespace lumora::editor
