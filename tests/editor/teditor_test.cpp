// Drives the real control under the offscreen platform: keys, input-method
// events, mouse, wheel and clipboard go through Qt's event delivery, and the
// effects are read back from the model and from painted pixels.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>

#include <algorithm>

#include "core/shell/profilefile.h"
#include "editor/view/teditor.h"
#include "editor/view/teditoraccessible.h"
#include "editor/view/teditorprop.h"
#include "editor/view/teditorpropdialog.h"

using namespace lumora;
using namespace lumora::editor;

namespace {

// Paints the control into an image and counts the pixels of one colour.
int CountColor(TEditor& e, const QColor& c) {
  QImage img(e.viewport()->size(), QImage::Format_RGB32);
  QPainter p(&img);
  e.PaintView(p, img.rect());
  p.end();
  const QRgb want = c.rgb();
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) n += (line[x] & 0xFFFFFF) == (want & 0xFFFFFF);
  }
  return n;
}

// The middle of the cell at row, col (viewport coordinates).
QPoint Cell(const TEditor& e, std::size_t row, int col) {
  return e.PointOfRowCol(row, col) + QPoint(e.AveCharWidth() / 2, e.RowHeight() / 2);
}
// The left edge of a column, a little inside the row.
QPoint Edge(const TEditor& e, std::size_t row, int col) {
  return e.PointOfRowCol(row, col) + QPoint(1, e.RowHeight() / 2);
}

void SendIme(TEditor& e, const QString& preedit, const QString& commit = {}) {
  QList<QInputMethodEvent::Attribute> attrs;
  attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant());
  QInputMethodEvent ev(preedit, attrs);
  if (!commit.isEmpty()) ev.setCommitString(commit);
  QCoreApplication::sendEvent(&e, &ev);
}

// Records the regions the viewport is asked to repaint.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* viewport) { viewport->installEventFilter(this); }
  QRegion painted;
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(ev)->region();
    return false;
  }
};

// Colours comments "#..." to the line end; bold.
class HashCommentStyler : public TokenStyler {
 public:
  int StyleLine(std::string_view line, int, std::vector<StyledRun>& runs) const override {
    const std::size_t h = line.find('#');
    if (h != std::string_view::npos) runs.push_back({h, line.size(), {0xFF0000, 0x00FF00, tfBold | tfUnderline}});
    return 0;
  }
};

}  // namespace


// The events an accessibility bus would be sent, while a test listens.
struct AccessEvent {
  QAccessible::Event type;
  int position = -1;
  QString text;
};
std::vector<AccessEvent>* gAccessEvents = nullptr;

void RecordAccessEvent(QAccessibleEvent* event) {
  if (!gAccessEvents) return;
  AccessEvent a{event->type(), -1, {}};
  switch (event->type()) {
    case QAccessible::TextInserted: {
      auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
      a.position = e->changePosition();
      a.text = e->textInserted();
      break;
    }
    case QAccessible::TextRemoved: {
      auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
      a.position = e->changePosition();
      a.text = e->textRemoved();
      break;
    }
    case QAccessible::TextUpdated: {
      auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
      a.position = e->changePosition();
      a.text = e->textRemoved() + "|" + e->textInserted();
      break;
    }
    case QAccessible::TextCaretMoved:
      a.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
      break;
    default:
      return;
  }
  gAccessEvents->push_back(a);
}

class TEditorTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TEditor> e;

  void Show(const char* text, bool wrap = false, int width = 80) {
    e = std::make_unique<TEditor>();
    e->SetWordWrap(wrap);
    e->SetWrapWidth(width);
    e->SetText(text);
    e->resize(600, 300);
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.get()));
    e->setFocus();
  }

 private slots:
  void typingAsciiAndSignals() {
    Show("");
    QSignalSpy modified(e.get(), &TEditor::modificationChanged);
    QSignalSpy moved(e.get(), &TEditor::caretMoved);
    QTest::keyClicks(e.get(), "abc");
    QCOMPARE(e->Text(), std::string("abc"));
    QCOMPARE(e->CaretCol(), 3);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(moved.count(), 3);
    QTest::keyClick(e.get(), Qt::Key_Return);
    QTest::keyClicks(e.get(), "d");
    QTest::keyClick(e.get(), Qt::Key_Backspace);
    QCOMPARE(e->Text(), std::string("abc\r\n"));
    QTest::keyClick(e.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->Text(), std::string("abc\r\nd"));
    QTest::keyClick(e.get(), Qt::Key_Tab);  // text, not a focus move
    QCOMPARE(e->Text(), std::string("abc\r\nd\t"));
    QVERIFY(e->hasFocus());
  }

  void inputMethodPreeditAndCommit() {
    Show("ab");
    QTest::keyClick(e.get(), Qt::Key_End);
    QTest::keyClicks(e.get(), "c");
    const QRect before = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    SendIme(*e, QStringLiteral("にほん"));
    QCOMPARE(e->PreeditText(), QStringLiteral("にほん"));
    QCOMPARE(e->Text(), std::string("abc"));  // preedit is not text yet
    // The candidate window goes to the caret inside the preedit: six columns on.
    const QRect during = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QCOMPARE(during.x() - before.x(), 6 * e->AveCharWidth());
    QCOMPARE(during.y(), before.y());
    QCOMPARE(e->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("abc"));
    QCOMPARE(e->inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    // The preedit is drawn inline and underlined: painting shows text-coloured
    // pixels on the caret row past the committed text.
    SendIme(*e, QString(), QStringLiteral("日本"));
    QCOMPARE(e->Text(), std::string("abc日本"));
    QVERIFY(e->PreeditText().isEmpty());
    QCOMPARE(e->CaretCol(), 7);
    // The commit is one step of its own: typing before it stays.
    e->Undo();
    QCOMPARE(e->Text(), std::string("abc"));
    e->Undo();
    QCOMPARE(e->Text(), std::string("ab"));
  }

  void preeditIsPainted() {
    Show("x");
    QTest::keyClick(e.get(), Qt::Key_End);
    EditorColors c;
    c.Text = QColor(10, 20, 30);
    e->SetColors(c);
    const int plain = CountColor(*e, c.Text);
    SendIme(*e, QStringLiteral("かな"));
    QVERIFY(CountColor(*e, c.Text) > plain + 20);
  }

  void preeditTakesTheInputMethodsFormats() {
    Show("x");
    QTest::keyClick(e.get(), Qt::Key_End);
    EditorColors c;
    c.Text = QColor(10, 20, 30);
    e->SetColors(c);
    const QColor converting(250, 200, 0);
    // Two clauses: the first only underlined, the second being converted.
    const QString pre = QStringLiteral("かんじへんかん");
    QTextCharFormat under;
    under.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QTextCharFormat target = under;
    target.setBackground(converting);
    auto send = [&](int cursorLength) {
      QList<QInputMethodEvent::Attribute> attrs;
      attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, 3, under);
      attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 3, 4, target);
      attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 3, cursorLength, QVariant());
      QInputMethodEvent ev(pre, attrs);
      QCoreApplication::sendEvent(e.get(), &ev);
    };
    send(1);
    // The converted clause's background covers its four characters, eight columns.
    const int cell = e->AveCharWidth() * e->RowHeight();
    QVERIFY(CountColor(*e, converting) >= 5 * cell);  // less the glyphs drawn over it
    QVERIFY(CountColor(*e, converting) <= 8 * cell);
    // Each clause has its own underline: the row's bottom line breaks between them.
    QImage img(e->viewport()->size(), QImage::Format_RGB32);
    {
      QPainter p(&img);
      e->PaintView(p, img.rect());
    }
    const QPoint start = e->PointOfRowCol(0, 1);
    const int y = start.y() + e->RowHeight() - 2;
    auto isText = [&](int col, int dx) { return img.pixelColor(start.x() + col * e->AveCharWidth() + dx, y) == c.Text; };
    QVERIFY(isText(1, 0));       // under the first clause
    QVERIFY(!isText(6, -1));     // the gap where the second begins
    QVERIFY(isText(6, 3));       // under the second
    // The caret stands where the input method puts it, and hides when it says so.
    const QRect caret = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(-e->viewport()->pos());
    QCOMPARE(caret.x(), e->PointOfRowCol(0, 1 + 6).x());
    auto caretPixels = [&] {
      QImage shot(e->viewport()->size(), QImage::Format_RGB32);
      QPainter p(&shot);
      e->PaintView(p, shot.rect());
      int n = 0;
      for (int yy = caret.top(); yy < caret.top() + e->RowHeight() - 3; ++yy) n += shot.pixelColor(caret.x(), yy) == c.Text;
      return n;
    };
    QCOMPARE(caretPixels(), e->RowHeight() - 3);
    send(0);
    QVERIFY(caretPixels() < e->RowHeight() / 2);
  }

  void preeditAtTheMarginWrapsAndKeepsTheCandidateWindowInside() {
    Show("", true, 20);
    QTest::keyClicks(e.get(), QStringLiteral("0123456789012345678"));  // column 19 of 20
    SendIme(*e, QStringLiteral("にほんご"));
    const QRect caret = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Past the wrap width the composition goes on in the next row.
    QCOMPARE(caret.y() - e->viewport()->y(), e->PointOfRowCol(1, 0).y());
    QCOMPARE(caret.x() - e->viewport()->x(), e->PointOfRowCol(1, 8).x());
    QVERIFY(e->rect().contains(caret));
    QCOMPARE(e->DisplayRowCount(), 2u);
    SendIme(*e, QString(), QStringLiteral("日本語"));
    QCOMPARE(e->DisplayRowCount(), 2u);  // now the text itself wraps
    QCOMPARE(e->Text(), std::string("0123456789012345678日本語"));
    // Without wrapping, the view scrolls sideways to the composition's caret.
    Show("");
    e->resize(200, 120);
    QTest::keyClicks(e.get(), QString(40, QLatin1Char('a')));
    SendIme(*e, QStringLiteral("ながいへんかんちゅう"));
    const QRect far = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(e->rect().contains(far), qPrintable(QString("%1,%2").arg(far.x()).arg(far.y())));
  }

  void longUnwrappedLineIsPaintedWhereItIsScrolled() {
    // One line of 300 000 columns with a link near its end: the visible part
    // is found without walking the line, and drawn where it belongs.
    std::string line;
    for (int i = 0; i < 30000; ++i) line += i == 29000 ? "see http://x.jp/ " : "あいう\tabc";
    Show(line.c_str());
    e->clearFocus();
    EditorColors c;
    c.Url = QColor(0, 0, 254);
    e->SetColors(c);
    QCOMPARE(CountColor(*e, c.Url), 0);
    const std::size_t at = line.find("http");
    e->Model().SetCaretOffset(at);
    e->ScrollCaretIntoView();
    const int col = e->CaretCol();
    QCOMPARE(col, ColumnOf(line, at, e->Caret().TabSpaceCount));
    QVERIFY(e->horizontalScrollBar()->value() > 0);
    QVERIFY(CountColor(*e, c.Url) > 0);
    const auto link = e->LinkAtPoint(Cell(*e, 0, col + 2));
    QVERIFY(link);
    QCOMPARE(link->text, std::string("http://x.jp/"));
    QVERIFY(!e->LinkAtPoint(Cell(*e, 0, col - 2)));
    // A click lands on the column under the mouse.
    QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, Edge(*e, 0, col + 4));
    QCOMPARE(e->CaretCol(), col + 4);
    QCOMPARE(e->Model().CaretOffset(), at + 4);
  }

  // Wrapped to the window but with word wrap off, a long row gets the
  // sideways bar; scrolled by one column, a full-width character cut by the
  // left edge is not drawn into the margin beside the left bar.
  void sidewaysScrollWithWordWrapOff() {
    Show(std::string(200, 'x').append("\r\n").append(std::string(300, ' ')).c_str());
    e->SetWrapToWindow(true);
    QTRY_VERIFY(e->horizontalScrollBar()->isVisible());
    QVERIFY(e->horizontalScrollBar()->maximum() > 0);
    e->SetWordWrap(true);
    QTRY_VERIFY(!e->horizontalScrollBar()->isVisible());
    e->SetWordWrap(false);
    QTRY_VERIFY(e->horizontalScrollBar()->isVisible());

    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "■";
    e->SetText(wide);
    MarginOptions m = e->Margin();
    m.Left = e->AveCharWidth();
    e->SetMargin(m);
    QTRY_VERIFY(e->horizontalScrollBar()->maximum() > e->AveCharWidth());
    e->horizontalScrollBar()->setValue(e->AveCharWidth());  // half of the first ■ is out of view
    QImage img(e->viewport()->size(), QImage::Format_RGB32);
    QPainter p(&img);
    e->PaintView(p, img.rect());
    p.end();
    int inked = 0;
    const QRgb back = EditorColors{}.Background.rgb() & 0xFFFFFF;
    for (int y = e->PointOfRowCol(0, 0).y(); y < e->PointOfRowCol(0, 0).y() + e->RowHeight(); ++y) {
      for (int x = e->LeftbarWidth(); x < e->TextLeft(); ++x) inked += (img.pixel(x, y) & 0xFFFFFF) != back;
    }
    QCOMPARE(inked, 0);
  }

  void caretKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    // From row 1, column 2 of "abcdef" / "漢字かなabc def" / "x".
    QTest::newRow("right over kanji") << int(Qt::Key_Right) << 0 << 1 << 4;
    QTest::newRow("left over kanji") << int(Qt::Key_Left) << 0 << 1 << 0;
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << 0 << 2;
    QTest::newRow("down clamps to short row") << int(Qt::Key_Down) << 0 << 2 << 1;
    QTest::newRow("home") << int(Qt::Key_Home) << 0 << 1 << 0;
    QTest::newRow("end") << int(Qt::Key_End) << 0 << 1 << 15;
    QTest::newRow("word right stops after kanji") << int(Qt::Key_Right) << int(Qt::ControlModifier) << 1 << 4;
    QTest::newRow("word left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << 1 << 0;
    QTest::newRow("document end") << int(Qt::Key_End) << int(Qt::ControlModifier) << 2 << 1;
    QTest::newRow("document start") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0 << 0;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 2 << 1;
  }
  void caretKeys() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, row);
    QFETCH(int, col);
    Show("abcdef\r\n漢字かなabc def\r\nx");
    e->Model().SetCaretRowCol(1, 2);
    QTest::keyClick(e.get(), static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(mods));
    QCOMPARE(e->CaretRow(), static_cast<std::size_t>(row));
    QCOMPARE(e->CaretCol(), col);
  }

  void selectionByKeysAndOverwrite() {
    Show("日本語テキスト");
    QSignalSpy sel(e.get(), &TEditor::selectionChanged);
    QTest::keyClick(e.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(e.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(e->Model().SelectedText(), std::string("日本"));
    QCOMPARE(e->Model().SelLength(), 4u);
    QCOMPARE(sel.count(), 2);
    QTest::keyClick(e.get(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(e->Model().SelectedText(), std::string("日本語"));
    QTest::keyClick(e.get(), Qt::Key_Home);
    QVERIFY(!e->Model().HasSelection());
    QSignalSpy over(e.get(), &TEditor::overwriteChanged);
    QTest::keyClick(e.get(), Qt::Key_Insert);
    QCOMPARE(over.count(), 1);
    QCOMPARE(over.at(0).at(0).toBool(), true);
    QTest::keyClicks(e.get(), "ab");
    QCOMPARE(e->Text(), std::string("ab語テキスト"));
  }

  void mouseSelectionDoubleClickAndRowSelect() {
    Show("hello world\r\nsecond line\r\nthird");
    QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, Edge(*e, 0, 2));
    QCOMPARE(e->CaretCol(), 2);
    QTest::mousePress(e->viewport(), Qt::LeftButton, {}, Edge(*e, 0, 6));
    QTest::mouseMove(e->viewport(), Edge(*e, 1, 6));
    QTest::mouseRelease(e->viewport(), Qt::LeftButton, {}, Edge(*e, 1, 6));
    QCOMPARE(e->Model().SelectedText(), std::string("world\r\nsecond"));
    // Shift-click extends from the anchor.
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::ShiftModifier, Edge(*e, 2, 2));
    QCOMPARE(e->Model().SelectedText(), std::string("world\r\nsecond line\r\nth"));
    QTest::mouseDClick(e->viewport(), Qt::LeftButton, {}, Cell(*e, 1, 8));
    QCOMPARE(e->Model().SelectedText(), std::string("line"));
    // Row selection in the left margin.
    CaretOptions o = e->Caret();
    o.RowSelect = true;
    e->SetCaretOptions(o);
    LeftbarOptions lb;
    lb.Visible = true;
    e->SetLeftbar(lb);
    const QPoint margin(2, Cell(*e, 1, 0).y());
    QTest::mousePress(e->viewport(), Qt::LeftButton, {}, margin);
    QCOMPARE(e->Model().SelectedText(), std::string("second line\r\n"));
    QTest::mouseMove(e->viewport(), QPoint(2, Cell(*e, 2, 0).y()));
    QTest::mouseRelease(e->viewport(), Qt::LeftButton, {}, QPoint(2, Cell(*e, 2, 0).y()));
    QCOMPARE(e->Model().SelectedText(), std::string("second line\r\nthird"));
  }

  void boxSelectionCopyAndBoxPaste() {
    Show("abcdef\r\nghijkl\r\nmn");
    e->SetBoxMode(true);
    e->Model().SetCaretRowCol(0, 1);
    QTest::keyClick(e.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(e.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(e.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(e->Model().SelectedText(), std::string("bc\r\nhi"));
    e->Copy();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clip->hasFormat(kBoxClipboardFormat));
    QCOMPARE(clip->text(), QStringLiteral("bc\nhi"));
    // A box paste at row 1, column 4 puts the pieces one under the other, and
    // pads the short last row.
    e->Model().SetCaretRowCol(1, 4);
    e->Paste();
    QCOMPARE(e->Text(), std::string("abcdef\r\nghijbckl\r\nmn  hi"));
    e->Undo();
    QCOMPARE(e->Text(), std::string("abcdef\r\nghijkl\r\nmn"));
    // Plain clipboard text pastes as running text, or as a box on request.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\n2"));
    e->SetBoxMode(false);
    e->Model().SetCaretRowCol(0, 0);
    e->PasteBox();
    QCOMPARE(e->Text(), std::string("1abcdef\r\n2ghijkl\r\nmn"));
    e->Model().SetCaretRowCol(2, 2);
    e->Paste();
    QCOMPARE(e->Text(), std::string("1abcdef\r\n2ghijkl\r\nmn1\r\n2"));
    // Box selection by the mouse.
    e->SetText("abcdef\r\nghijkl");
    e->SetBoxMode(true);
    QTest::mousePress(e->viewport(), Qt::LeftButton, {}, Edge(*e, 0, 2));
    QTest::mouseMove(e->viewport(), Edge(*e, 1, 4));
    QTest::mouseRelease(e->viewport(), Qt::LeftButton, {}, Edge(*e, 1, 4));
    QCOMPARE(e->Model().SelectedText(), std::string("cd\r\nij"));
    e->Cut();
    QCOMPARE(e->Text(), std::string("abef\r\nghkl"));
  }

  void bookmarkJumpCentresOffscreenRow() {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    Show(text.c_str());
    e->Model().PutBookmark(4, 150);
    e->Model().PutBookmark(5, 3);
    QVERIFY(e->GotoBookmark(4));
    QCOMPARE(e->CaretRow(), 150u);
    const std::size_t half = static_cast<std::size_t>(e->VisibleRows()) / 2;
    QCOMPARE(e->TopRow(), 150 - half);
    // A row already in view does not scroll.
    e->SetTopRow(0);
    QVERIFY(e->GotoBookmark(5));
    QCOMPARE(e->TopRow(), 0u);
    QCOMPARE(e->CaretRow(), 3u);
    QVERIFY(!e->GotoBookmark(7));
    // The left bar shows the bookmark.
    LeftbarOptions lb;
    lb.Visible = true;
    e->SetLeftbar(lb);
    EditorColors c;
    c.UnderlineMark = QColor(1, 200, 3);
    e->SetColors(c);
    QVERIFY(CountColor(*e, c.UnderlineMark) > 20);
  }

  void marksToggleWhatIsPainted() {
    Show("one\r\ntwo\r\nthree");
    EditorColors c;
    c.RetMark = QColor(200, 1, 1);
    c.EofMark = QColor(1, 1, 200);
    c.UnderlineMark = QColor(1, 150, 1);
    e->SetColors(c);
    MarkOptions m;
    m.RetMark = m.EofMark = m.Underline = false;
    e->SetMarks(m);
    QCOMPARE(CountColor(*e, c.RetMark), 0);
    QCOMPARE(CountColor(*e, c.EofMark), 0);
    QCOMPARE(CountColor(*e, c.UnderlineMark), 0);
    m.RetMark = true;
    e->SetMarks(m);
    const int twoMarks = CountColor(*e, c.RetMark);
    QVERIFY(twoMarks > 0);
    e->Model().SetCaretRowCol(2, 0);
    QTest::keyClick(e.get(), Qt::Key_Return);  // a third line end
    QVERIFY(CountColor(*e, c.RetMark) > twoMarks);
    m.EofMark = true;
    m.Underline = true;
    e->SetMarks(m);
    QVERIFY(CountColor(*e, c.EofMark) > 0);
    QVERIFY(CountColor(*e, c.UnderlineMark) >= e->viewport()->width() - e->LeftbarWidth() - 10);
  }

  void linksAndTokenStylesArePaintedAndReported() {
    Show("see https://example.com/x now\r\ncode # note");
    EditorColors c;
    c.Url = QColor(0, 0, 254);
    e->SetColors(c);
    QVERIFY(CountColor(*e, c.Url) > 0);
    QSignalSpy hovered(e.get(), &TEditor::linkHovered);
    QSignalSpy clicked(e.get(), &TEditor::linkClicked);
    QTest::mouseMove(e->viewport(), Cell(*e, 0, 8));
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(hovered.at(0).at(0).toString(), QStringLiteral("https://example.com/x"));
    QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, Cell(*e, 0, 8));
    QCOMPARE(clicked.count(), 1);
    ViewOptions v;
    v.Url = false;
    e->SetView(v);
    QCOMPARE(CountColor(*e, c.Url), 0);
    QVERIFY(!e->LinkAtPoint(Cell(*e, 0, 8)));

    HashCommentStyler styler;
    QCOMPARE(CountColor(*e, QColor(0, 255, 0)), 0);
    e->SetTokenStyler(&styler);
    // The background of "# note" (6 columns, whole row height) and its text colour.
    QVERIFY(CountColor(*e, QColor(0, 255, 0)) > 3 * e->AveCharWidth() * e->RowHeight());
    QVERIFY(CountColor(*e, QColor(255, 0, 0)) > 0);
    e->SetTokenStyler(nullptr);
    QCOMPARE(CountColor(*e, QColor(255, 0, 0)), 0);
  }

  void searchHitsAreDrawnForDrawStyle() {
    Show("alpha beta gamma beta");
    const QColor hit = QColor(e->Colors().SelectBack).lighter(260);
    const int before = CountColor(*e, hit);  // a few antialiased pixels may match
    e->Model().SetHitStyle(hsDraw);
    QVERIFY(e->Model().Search("beta", SearchOption::Forward));
    e->Refresh();
    QVERIFY(!e->Model().HasSelection());
    QVERIFY(CountColor(*e, hit) > before + 2 * e->AveCharWidth() * e->RowHeight());
    e->Model().SetHitStyle(hsSelect);
    QVERIFY(e->Model().Search("beta", SearchOption::Forward));
    e->Refresh();
    QVERIFY(CountColor(*e, hit) <= before);
    QCOMPARE(e->Model().SelectedText(), std::string("beta"));
  }

  void everyBoxModeChangeIsSignalled() {
    Show("alpha beta\r\ngamma beta");
    QSignalSpy box(e.get(), &TEditor::boxModeChanged);
    auto expectSignal = [&](bool on, const char* what) {
      QCOMPARE(box.count(), 1);
      QCOMPARE(box.takeFirst().at(0).toBool(), on);
      QVERIFY2(e->BoxMode() == on, what);
    };
    e->SetBoxMode(true);
    expectSignal(true, "set");
    e->SetBoxMode(true);
    QCOMPARE(box.count(), 0);  // no change, no signal
    QVERIFY(e->Search("beta", SearchOption::Forward));
    expectSignal(false, "search");
    e->SetBoxMode(true);
    box.clear();
    e->SelectAll();
    expectSignal(false, "select all");
    e->SetBoxMode(true);
    box.clear();
    QTest::mouseDClick(e->viewport(), Qt::LeftButton, {}, Cell(*e, 1, 1));
    expectSignal(false, "double-click");
    e->Model().SetHitStyle(hsDraw);
    e->SetBoxMode(true);
    box.clear();
    e->Model().SetCaretOffset(0);
    QVERIFY(e->Search("gamma", SearchOption::Forward));
    QCOMPARE(box.count(), 0);  // a drawn hit leaves the box mode alone
    e->SelectHit();
    expectSignal(false, "select hit");
    // A change made on the model directly is signalled once the control looks.
    e->Model().SetBoxMode(true);
    QTRY_COMPARE(box.count(), 1);
  }

  void searchShowsTheHitAndRepaints() {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "row " + std::to_string(i) + "\r\n";
    Show(text.c_str());
    e->clearFocus();  // no caret blinking in the paint log
    QCoreApplication::processEvents();
    for (THitStyle style : {hsSelect, hsDraw}) {
      e->Model().SetHitStyle(style);
      e->SetTopRow(0);
      e->Model().SetCaretOffset(0);
      QCoreApplication::processEvents();
      PaintLog log(e->viewport());
      QVERIFY(e->Search("row 250", SearchOption::Forward));
      QCoreApplication::processEvents();
      QVERIFY(e->TopRow() <= 250 && 250 < e->TopRow() + e->VisibleRows());
      QVERIFY(log.painted.contains(e->PointOfRowCol(250, 1)));
    }
    // Backwards, a hit above the view.
    e->Model().SetHitStyle(hsSelect);
    e->Model().MoveDocEnd();
    e->ScrollCaretIntoView();
    QVERIFY(e->Search("row 3\r\n", 0));
    QCOMPARE(e->Model().SelStart(), e->Model().Document().LineStart(3));
    QVERIFY(e->TopRow() <= 3);
  }

  void clearingTheSelectionLeavesTheCaretAtItsStart() {
    Show("abcdef\r\nghij");
    e->clearFocus();
    e->Model().Select(8, 2);
    e->Model().Select(2, 8);  // caret at the end
    QCoreApplication::processEvents();
    PaintLog log(e->viewport());
    e->ClearSelection();
    QCOMPARE(e->Model().CaretOffset(), 2u);
    QVERIFY(!e->Model().HasSelection());
    QCoreApplication::processEvents();
    QVERIFY(log.painted.contains(Cell(*e, 1, 0)));  // the row that was selected
  }

  void bookmarksRepaintTheLeftBar() {
    Show("a\r\nb\r\nc");
    LeftbarOptions lb;
    lb.Visible = true;
    e->SetLeftbar(lb);
    e->clearFocus();
    QCoreApplication::processEvents();
    const QPoint mark(2, Cell(*e, 1, 0).y());
    {
      PaintLog log(e->viewport());
      e->Model().PutBookmark(2, 1);
      QCoreApplication::processEvents();
      QVERIFY(log.painted.contains(mark));
    }
    PaintLog log(e->viewport());
    e->Model().RemoveBookmark(2, 1);
    QCoreApplication::processEvents();
    QVERIFY(log.painted.contains(mark));
  }

  void wheelFollowsTheDesktopOrOneRowAndCaretScrollsIntoView() {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "row\r\n";
    Show(text.c_str());
    QWheelEvent down(QPointF(50, 50), e->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // Two notches: the desktop's lines per notch each, by default.
    QApplication::setWheelScrollLines(5);
    QCoreApplication::sendEvent(e->viewport(), &down);
    QCOMPARE(e->TopRow(), 10u);
    e->SetWheelRows(1);
    QCoreApplication::sendEvent(e->viewport(), &down);
    QCOMPARE(e->TopRow(), 12u);
    QApplication::setWheelScrollLines(3);
    e->Model().SetCaretRowCol(80, 0);
    e->ScrollCaretIntoView();
    QVERIFY(e->TopRow() <= 80 && 80 < e->TopRow() + e->VisibleRows());
  }

  // A screen reader reads the text, caret and selection in UTF-16 units, the
  // way Qt counts them, whatever the UTF-8 bytes behind them.
  void accessibleTextCaretAndSelection() {
    // A character outside the BMP (two units), a raw byte kept from a file, CR LF line ends, wrapped rows.
    const std::string text = "漢字𠀋かな\r\nabc def ghi jkl\r\n\xf4\x8f\xb4\x81" "end";
    Show(text.c_str(), true, 8);
    e->setAccessibleName(QString::fromUtf8("本文"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e.get());
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::EditableText);
    QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8("本文"));
    QVERIFY(a->state().multiLine && a->state().editable);
    QAccessibleTextInterface* t = a->textInterface();
    QVERIFY(t);
    QVERIFY(a->editableTextInterface());
    const QString all = QString::fromStdString(text);
    QCOMPARE(t->characterCount(), all.size());
    QCOMPARE(t->text(0, t->characterCount()), all);
    QCOMPARE(a->text(QAccessible::Value), all);
    for (int from : {1, 2, 5, 6, 7, 8, 20, 24}) {
      QCOMPARE(t->text(from, from + 3), all.mid(from, 3));
    }
    // A range never ends or starts in the middle of a surrogate pair.
    QCOMPARE(t->text(0, 3), QString::fromUtf8("漢字"));
    QCOMPARE(t->text(3, 5), QString::fromUtf8("𠀋か"));

    // The caret after 𠀋 is after four units; a selection made with the keys reads back.
    e->Model().SetCaretOffset(std::string("漢字𠀋").size());
    e->Refresh();
    QCOMPARE(t->cursorPosition(), 4);
    QTest::keyClick(e.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(t->selectionCount(), 1);
    int start = -1, end = -1;
    t->selection(0, &start, &end);
    QCOMPARE(start, 4);
    QCOMPARE(end, 5);
    QCOMPARE(t->text(start, end), QString::fromUtf8("か"));

    // And the other way: what the reader selects or where it puts the caret is the editor's.
    t->setSelection(0, 2, 4);
    QCOMPARE(e->Model().SelectedText(), std::string("𠀋"));
    t->removeSelection(0);
    QCOMPARE(t->selectionCount(), 0);
    t->setCursorPosition(all.indexOf("def"));
    QCOMPARE(e->Model().CaretOffset(), text.find("def"));

    // A line is a display row: "abc def " wraps at eight columns, and the row ending its line takes the CR LF.
    int ls = -1, le = -1;
    QCOMPARE(t->textAtOffset(all.indexOf("def"), QAccessible::LineBoundary, &ls, &le), QString("abc def "));
    QCOMPARE(t->textAtOffset(all.indexOf("jkl"), QAccessible::LineBoundary, &ls, &le), QString("ghi jkl\r\n"));
    QCOMPARE(t->textAtOffset(1, QAccessible::LineBoundary, &ls, &le).left(2), QString::fromUtf8("漢字"));

    // A character's place on the screen leads back to it.
    for (int offset : {1, 4, static_cast<int>(all.indexOf("ghi")) + 1}) {
      const QRect r = t->characterRect(offset);
      QVERIFY2(r.width() > 0 && r.height() == e->RowHeight(), qPrintable(QString::number(offset)));
      QCOMPARE(t->offsetAtPoint(r.center() - QPoint(r.width() / 4, 0)), offset);
    }
    // 漢 takes two columns, a a Latin letter one.
    QCOMPARE(t->characterRect(0).width(), 2 * t->characterRect(all.indexOf("abc")).width());

    // Editing through the interface is one step of the editor's.
    a->editableTextInterface()->replaceText(0, 2, QString::fromUtf8("文章"));
    QCOMPARE(e->Text().substr(0, 6), std::string("文章"));
    QVERIFY(e->Model().CanUndo());
    QCOMPARE(t->text(0, 2), QString::fromUtf8("文章"));
  }

  void accessibilityEventsFollowEdits() {
    Show("ab\r\ncd");
    std::vector<AccessEvent> events;
    gAccessEvents = &events;
    SetEditorAccessibilityListener(RecordAccessEvent);
    const auto done = qScopeGuard([] {
      SetEditorAccessibilityListener(nullptr);
      gAccessEvents = nullptr;
    });
    QAccessible::queryAccessibleInterface(e.get());

    e->Model().SetCaretOffset(6);  // after "cd"
    e->Refresh();
    events.clear();
    QTest::keyClicks(e.get(), "x");
    QApplication::processEvents();
    QCOMPARE(events.size(), 2u);
    QCOMPARE(events[0].type, QAccessible::TextInserted);
    QCOMPARE(events[0].position, 6);
    QCOMPARE(events[0].text, QString("x"));
    QCOMPARE(events[1].type, QAccessible::TextCaretMoved);
    QCOMPARE(events[1].position, 7);

    events.clear();
    QTest::keyClick(e.get(), Qt::Key_Home);
    QTest::keyClick(e.get(), Qt::Key_Backspace);  // joins the lines: the CR LF goes
    QApplication::processEvents();
    const auto removed = std::find_if(events.begin(), events.end(),
                                      [](const AccessEvent& a) { return a.type == QAccessible::TextRemoved; });
    QVERIFY(removed != events.end());
    QCOMPARE(removed->position, 2);
    QCOMPARE(removed->text, QString("\r\n"));
    QCOMPARE(events.back().type, QAccessible::TextCaretMoved);
    QCOMPARE(events.back().position, 2);

    // A character replaced by one that shares its leading bytes (か E3 81 8B, が E3 81 8C; 𠀋 and 𠀌 also
    // share their high surrogate) is announced whole.
    for (const auto& [was, now] : {std::pair{"か", "が"}, std::pair{"𠀋", "𠀌"}}) {
      e->SetText(std::string("ab") + was + "cd");
      QApplication::processEvents();
      e->Model().Select(2, 2 + std::string(was).size());
      events.clear();
      e->ReplaceSelection(now);
      QApplication::processEvents();
      QCOMPARE(events.size() > 0 ? events[0].type : QAccessible::InvalidEvent, QAccessible::TextUpdated);
      QCOMPARE(events[0].position, 2);
      QCOMPARE(events[0].text, QString::fromUtf8(was) + "|" + QString::fromUtf8(now));
    }

    events.clear();
    e->SelectAll();
    QApplication::processEvents();
    QVERIFY(std::any_of(events.begin(), events.end(),
                        [](const AccessEvent& a) { return a.type == QAccessible::TextCaretMoved; }));
  }

  void figuresForTheMainWindow() {
    Show("aaaa bbbb cccc dddd\r\nx", true, 10);
    e->Model().SetCaretRowCol(1, 3);  // second row of the first line
    QCOMPARE(e->CaretRow(), 1u);
    QCOMPARE(e->CaretLineEndsBefore(), 0u);
    e->Model().SetCaretRowCol(2, 1);
    QCOMPARE(e->CaretLineEndsBefore(), 1u);
    // The columns that fit: the last one ends at least half a character
    // inside the view, one more would not.
    auto fits = [&] {
      const int right = e->VisibleTextWidth() - e->AveCharWidth() / 2;
      const int fit = e->ColumnsThatFit();
      return e->PointOfRowCol(0, fit).x() <= right && e->PointOfRowCol(0, fit + 1).x() > right;
    };
    for (int width : {300, 451, 600}) {
      e->resize(width, 200);
      QVERIFY2(fits(), qPrintable(QString::number(width)));
    }
    const int plain = e->ColumnsThatFit();
    MarginOptions m;
    m.Character = 3;
    e->SetMargin(m);
    QVERIFY(fits());
    QVERIFY(e->ColumnsThatFit() < plain);
    LeftbarOptions lb;
    lb.Visible = true;
    e->SetLeftbar(lb);
    QVERIFY(fits());
  }

  void wrapToWindowKeepsTopLineCaretAndSelection() {
    std::string text;
    for (int i = 0; i < 6000; ++i) text += "行" + std::to_string(i) + "：日本語の文章を、窓の幅で折り返して表示します。\r\n";
    e = std::make_unique<TEditor>();
    e->SetWrapToWindow(true);
    e->resize(640, 300);
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.get()));
    e->SetText(text);
    QTRY_VERIFY(!e->LayoutPending());
    QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
    const TextDocument& doc = e->Model().Document();
    // Line 3000 at the top, a selection over lines 3002 to 3004.
    e->SetTopRow(doc.FirstRowOfLine(3000));
    e->Model().Select(doc.LineStart(3002) + 3, doc.LineStart(3004) + 6);
    e->Refresh();
    const std::size_t caret = e->Model().CaretOffset();
    const std::string selected = e->Model().SelectedText();
    for (int width : {420, 900}) {
      const int before = e->WrapWidth();
      e->resize(width, 300);
      // The rows in view are cut for the new width at once; the rest follow.
      QVERIFY(e->WrapWidth() != before);
      QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
      QVERIFY(e->LayoutPending());
      QCOMPARE(doc.Row(e->TopRow()).line, 3000u);
      QCOMPARE(doc.Row(e->TopRow()).offset, doc.LineStart(3000));
      for (int k = 0; k < e->VisibleRows(); ++k) QVERIFY(e->Model().RowWidth(e->TopRow() + k) <= e->WrapWidth() + 2);
      QTRY_VERIFY(!e->LayoutPending());
      QCOMPARE(doc.Row(e->TopRow()).offset, doc.LineStart(3000));
      QCOMPARE(e->Model().CaretOffset(), caret);
      QCOMPARE(e->Model().SelectedText(), selected);
      QCOMPARE(e->horizontalScrollBar()->maximum(), 0);
      // Every row as a fresh layout at this width would cut it.
      TextDocument fresh(doc.Layout());
      fresh.SetText(text);
      QCOMPARE(doc.RowCount(), fresh.RowCount());
    }
    // A larger font or a left bar leaves fewer columns; a width set from
    // outside does not hold while the text wraps to the window.
    const int wide = e->WrapWidth();
    QFont f = e->EditorFont();
    f.setPointSize(f.pointSize() + 4);
    e->SetEditorFont(f);
    QVERIFY(e->WrapWidth() < wide);
    QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
    LeftbarOptions lb;
    lb.Visible = true;
    e->SetLeftbar(lb);
    QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
    e->SetWrapWidth(10);
    QCOMPARE(e->WrapWidth(), e->WindowWrapWidth());
    QTRY_VERIFY(!e->LayoutPending());
    QCOMPARE(e->Model().SelectedText(), selected);
  }

  void endOnHangingPunctuationDoesNotScrollSideways() {
    // A row that ends with hanging punctuation reaches past the wrap width.
    e = std::make_unique<TEditor>();
    WrapOptions o = e->WrapOption();
    o.FollowPunctuation = true;
    e->SetWrapOption(o);
    e->SetWrapToWindow(true);
    e->resize(400, 200);
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.get()));
    const int w = e->WrapWidth();
    std::string line;
    for (int i = 0; i < w / 2; ++i) line += "あ";
    line += "。続き";
    e->SetText(line);
    e->setFocus();
    QVERIFY(e->Model().RowWidth(0) > w);
    QTest::keyClick(e.get(), Qt::Key_End);
    QCOMPARE(e->CaretRow(), 0u);
    QCOMPARE(e->horizontalScrollBar()->value(), 0);
    QCOMPARE(e->PointOfRowCol(0, 0).x(), e->TextLeft());
    // A fixed wrap width that fits the view leaves no room to scroll either.
    e->SetWrapToWindow(false);
    e->SetWrapWidth(w);
    e->Model().MoveDocStart();
    QTest::keyClick(e.get(), Qt::Key_End);
    QCOMPARE(e->horizontalScrollBar()->value(), 0);
  }

  // ---- the property holder ----

  void propertyHolderRoundTripsThroughTheSettingsFile() {
    QTemporaryDir dir;
    TProfileFile ini((dir.path() + "/lumora.ini").toStdString());
    TEditorProp p;
    p.FontName = QStringLiteral("DejaVu Sans Mono");
    p.FontSize = 14;
    p.Colors.Background = QColor(0x10, 0x20, 0x30);
    p.Colors.UnderlineMark = QColor(0xAB, 0xCD, 0xEF);
    p.Leftbar.Visible = true;
    p.Leftbar.NumberMode = nmLine;
    p.Marks.Underline = true;
    p.Ruler.Visible = false;
    p.Caret.FreeCaret = true;
    p.Caret.TabSpaceCount = 3;
    p.WrapWidth = 52;
    p.WrapOption.FollowPunctuation = true;
    p.UndoListMax = 7;
    p.View.Url = false;
    p.Margin.Character = 2;
    p.HangingChars = QStringLiteral("、。");
    p.Save(ini, "MainEditor", "Data");
    QVERIFY(ini.Read("MainEditor", "Data_c").has_value());
    QVERIFY(ini.Read("MainEditor", "Data_d0").has_value());

    TEditorProp back;
    QVERIFY(back.Load(ini, "MainEditor", "Data"));
    QVERIFY(back == p);
    QVERIFY(!(back == TEditorProp()));

    // Through a control and back.
    TEditor editor;
    back.AssignTo(editor);
    QCOMPARE(editor.Leftbar().NumberMode, nmLine);
    QCOMPARE(editor.WrapWidth(), 52);
    QCOMPARE(editor.UndoListMax(), 7);
    QCOMPARE(editor.Caret().TabSpaceCount, 3);
    TEditorProp again;
    again.AssignFrom(editor);
    QCOMPARE(again.Serialize(), p.Serialize());

    // A shorter content removes the numbered entries it no longer uses.
    const long long longCount = ini.ReadInteger("MainEditor", "Data_c", 0);
    TEditorProp shorter;
    shorter.FontName = QStringLiteral("A");
    shorter.NoBeginChars = shorter.NoEndChars = shorter.HangingChars = QString();
    shorter.Save(ini, "MainEditor", "Data");
    const long long shortCount = ini.ReadInteger("MainEditor", "Data_c", 0);
    QVERIFY(shortCount < longCount);
    QVERIFY(!ini.Read("MainEditor", "Data_d" + std::to_string(longCount - 1)).has_value());
    QVERIFY(back.Load(ini, "MainEditor", "Data"));
    QCOMPARE(back.FontName, QStringLiteral("A"));
  }

  void damagedEntryLoadsDefaults_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("count missing") << "count-missing";
    QTest::newRow("count not a number") << "count-text";
    QTest::newRow("count too large") << "count-large";
    QTest::newRow("a data entry missing") << "entry-missing";
    QTest::newRow("a digit changed") << "digit";
    QTest::newRow("not hexadecimal") << "nonhex";
    QTest::newRow("odd length") << "odd";
    QTest::newRow("other version") << "version";
  }
  void damagedEntryLoadsDefaults() {
    QFETCH(QString, damage);
    QTemporaryDir dir;
    TProfileFile ini((dir.path() + "/lumora.ini").toStdString());
    TEditorProp p;
    p.FontSize = 30;
    p.Leftbar.Visible = true;
    p.Save(ini, "MainEditor", "Data");
    const std::string d1 = *ini.Read("MainEditor", "Data_d1");
    if (damage == "count-missing") ini.DeleteKey("MainEditor", "Data_c");
    if (damage == "count-text") ini.WriteString("MainEditor", "Data_c", "many");
    if (damage == "count-large") ini.WriteInteger("MainEditor", "Data_c", 99);
    if (damage == "entry-missing") ini.DeleteKey("MainEditor", "Data_d1");
    if (damage == "digit") {
      std::string s = d1;
      s[10] = s[10] == '3' ? '4' : '3';
      ini.WriteString("MainEditor", "Data_d1", s);
    }
    if (damage == "nonhex") ini.WriteString("MainEditor", "Data_d1", "ZZ" + d1.substr(2));
    if (damage == "odd") ini.WriteString("MainEditor", "Data_d1", d1.substr(1));
    if (damage == "version") {
      std::string text = p.Serialize();
      text.replace(text.find(" 1\n"), 3, " 9\n");
      TEditorProp probe;
      QVERIFY(!probe.Parse(text));
      QVERIFY(probe == TEditorProp());
      return;
    }
    TEditorProp back;
    back.FontSize = 5;
    QVERIFY(!back.Load(ini, "MainEditor", "Data"));
    QVERIFY(back == TEditorProp());
  }

  void badSingleValuesKeepTheirDefaults() {
    TEditorProp p;
    std::string text = p.Serialize();
    const std::size_t check = text.rfind("Check=");
    std::string body = text.substr(0, check);
    body += "Font.Size=0\nWrapWidth=abc\nLeftbar.NumberMode=nmPage\nColors.Text=#12\nUnknown.Key=1\nUndoListMax=9\n";
    // Recompute the check the way a writer of this version would.
    TEditorProp probe;
    QVERIFY(probe.Parse(text));
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : body) {
      crc ^= ch;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", ~crc);
    QVERIFY(probe.Parse(body + "Check=" + hex + "\n"));
    QCOMPARE(probe.FontSize, 10);
    QCOMPARE(probe.WrapWidth, 80);
    QCOMPARE(probe.Leftbar.NumberMode, nmRow);
    QCOMPARE(probe.Colors.Text, QColor(0, 0, 0));
    QCOMPARE(probe.UndoListMax, 9);
  }

  void propertyDialogEditsACopy() {
    TEditorProp p;
    TEditorPropDialog dialog(p);
    dialog.findChild<QCheckBox*>("leftbarVisible")->setChecked(true);
    dialog.findChild<QComboBox*>("leftbarNumberMode")->setCurrentIndex(1);
    dialog.findChild<QCheckBox*>("underlineMark")->setChecked(true);
    dialog.findChild<QSpinBox*>("fontSize")->setValue(16);
    dialog.findChild<QSpinBox*>("wrapWidth")->setValue(33);
    dialog.findChild<QCheckBox*>("caretNextLine")->setChecked(true);
    TEditorPropDialog::pickColor = [](const QColor&, QWidget*) { return QColor(1, 2, 3); };
    dialog.findChild<QPushButton*>("colorSelectBack")->click();
    const TEditorProp q = dialog.Prop();
    QVERIFY(q.Leftbar.Visible);
    QCOMPARE(q.Leftbar.NumberMode, nmLine);
    QVERIFY(q.Marks.Underline);
    QCOMPARE(q.FontSize, 16);
    QCOMPARE(q.WrapWidth, 33);
    QVERIFY(q.Caret.NextLine);
    QCOMPARE(q.Colors.SelectBack, QColor(1, 2, 3));
    QCOMPARE(q.Colors.SelectText, p.Colors.SelectText);

    // Edit applies on OK only.
    TEditor editor;
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<TEditorPropDialog*>(QApplication::activeModalWidget());
      d->findChild<QCheckBox*>("rulerVisible")->setChecked(false);
      d->reject();
    });
    QVERIFY(!TEditorPropDialog::Edit(editor));
    QVERIFY(editor.Ruler().Visible);
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<TEditorPropDialog*>(QApplication::activeModalWidget());
      d->findChild<QCheckBox*>("rulerVisible")->setChecked(false);
      d->accept();
    });
    QVERIFY(TEditorPropDialog::Edit(editor));
    QVERIFY(!editor.Ruler().Visible);
  }
};

QTEST_MAIN(TEditorTest)
#include "teditor_test.moc"
