// The text conversion commands: each rewrites the text selected in the main
// editor and says what becomes of the selection afterwards.
//
// How a window drives them: take the main editor's selected text (lines joined
// with CR LF), ask for the string when the command's entry in
// convertactions.h has a prompt (Cancel ends the command with no change), call
// ConvertSelection, and when the result says apply, replace the selection by
// its text as one undo step; then select as the result says and refresh the
// edit commands unless it says not to. ApplyConversion does all of this on a
// document text, for lumora-cli and for tests. On a 10 MB selection sorting
// takes about half a second and every other command under a tenth of one
// (bench/convert_bench.cpp), so they run on the GUI thread like any edit.
//
// Texts are UTF-8; offsets and lengths are UTF-8 byte offsets into the
// document text, a line break (CR LF) counting two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class TConvertCommand {
  ToZenkaku,
  ToHankaku,
  ToHiragana,
  ToKatakana,
  ToLowerCase,
  ToUpperCase,
  ToHiraganaSpace,
  ToKanjiSpace,
  ToSpacesSpace,
  ToSpaceCRLF,
  ToCRsOneCR,
  ToSort,
  ToRenban,
  ToInsAtHead,
  ToInsAtTail,
  ToSameLinesOneLine,
  ToReverse,
};

// What is selected after the selection has been replaced.
enum class TReselect {
  None,      // nothing: the caret stands after the inserted text
  Inserted,  // the inserted text, from where the old selection started
  Original,  // the old selection again (same start, same length)
};

struct TConversion {
  // False: the editor is left exactly as it was (no edit, no undo step).
  bool apply = false;
  // Replaces the selection; its line ends are CR LF, as the editor keeps them.
  std::string text;
  TReselect reselect = TReselect::None;
  // False where the command ends before doing anything (nothing selected for
  // the character-wise and run commands, fewer than two lines for merging
  // repeated lines): the edit commands are then not refreshed either.
  bool updateEditCommands = true;
};

// argument: the string ToInsAtHead and ToInsAtTail put before or after each
// line (a line break in it becomes a line break, as when the editor inserts
// it); the other commands ignore it.
TConversion ConvertSelection(TConvertCommand command, std::string_view selected, std::string_view argument = {});

// A document text after a command ran on the selection [selStart, selStart +
// selLength), and the selection the editor then shows.
struct TConvertedDocument {
  std::string text;
  std::size_t selStart = 0;
  std::size_t selLength = 0;
};

// selStart and selLength must lie inside the document, on character bounds.
TConvertedDocument ApplyConversion(std::string_view document, std::size_t selStart, std::size_t selLength,
                                   TConvertCommand command, std::string_view argument = {});

// The lines of a selection as the line commands see them: split at CR LF, CR
// or LF; a break at the very end opens no further empty line, and an empty
// text has no lines.
std::vector<std::string_view> SelectionLines(std::string_view text);

}  // namespace lumora
