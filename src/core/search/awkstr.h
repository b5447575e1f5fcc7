// TAWKStr: the regular-expression matcher of the search tools, over RE2.
//
// The dialect is the one the Tips box teaches: \n \t . ^ $ [..] [^..] | * + ?
// ( ) and (X|). Every other character stands for itself (so "{", "}" and a
// backslash before an ordinary character are plain characters). The line
// separator is CR LF: "\n" matches a CR LF pair, "^" matches at the start of
// the text and after a CR LF, "$" at the end and before a CR LF, and "." and
// "[^..]" never match CR or LF, so no match crosses a line unless "\n" says so.
// Matching is byte-exact (no case or width folding) and leftmost-longest.
// RE2 runs in time linear in the text, so no expression can hang a search.
//
// Texts and offsets are UTF-8 byte offsets; a search from an offset keeps the
// text around it as context, so "^" does not match again after a hit.
//
// A window drives it like this: SetExpression with the user's text; on false
// show ErrorText(); then Match in a loop, moving on past each match (one
// character on after an empty match) — or use the engines of this folder.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <re2/re2.h>

namespace lumora {

struct TMatch {
  std::size_t start = 0;   // UTF-8 byte offset
  std::size_t length = 0;  // bytes
  std::size_t end() const { return start + length; }
};

class TAWKStr {
 public:
  TAWKStr();
  ~TAWKStr();
  TAWKStr(TAWKStr&&) noexcept;
  TAWKStr& operator=(TAWKStr&&) noexcept;

  // False for an invalid expression; ErrorText() then says why, in Japanese.
  bool SetExpression(std::string_view expression);
  bool IsSet() const { return re_ != nullptr; }
  const std::string& Expression() const { return expression_; }
  const std::string& ErrorText() const { return error_; }

  // The leftmost-longest match in text[from, to) (to = npos: the text's end),
  // with the whole text as context for "^" and "$". The match may be empty.
  bool Match(std::string_view text, TMatch& match, std::size_t from = 0,
             std::size_t to = std::string_view::npos) const;

  // True when some text gives an empty match (A*, (X|), ^, an empty expression).
  bool CanMatchEmpty() const { return canMatchEmpty_; }
  // True when the expression uses "^" or "$".
  bool HasAnchors() const { return hasAnchors_; }
  // A piece of text that every match holds (the longest plain run of the
  // expression outside groups, classes and optional parts), or empty when
  // there is none (an alternation at the top, say). Searches look for it first.
  const std::string& RequiredLiteral() const { return required_; }
  // For an alternation at the top, the required text of each alternative
  // (every match holds one of them); empty when some alternative has none.
  const std::vector<std::string>& RequiredLiterals() const { return requiredAny_; }
  // The expression as RE2 reads it (for RE2::Set and the tests).
  const std::string& Translated() const { return translated_; }

  // Replacement: "&" stands for the matched text, "\&" for a plain "&"; every
  // other character, a backslash included, is copied as it is. An empty match
  // right after the previous match is not replaced; after an empty match the
  // scan moves on one character.
  std::string ReplaceFirst(std::string_view text, std::string_view replacement) const;
  std::string ReplaceAll(std::string_view text, std::string_view replacement) const;

 private:
  std::string Replace(std::string_view text, std::string_view replacement, bool all) const;

  std::unique_ptr<re2::RE2> re_;
  std::string expression_;
  std::string translated_;
  std::string error_;
  std::string required_;
  std::vector<std::string> requiredAny_;
  bool canMatchEmpty_ = false;
  bool hasAnchors_ = false;
  bool hasDollar_ = false;
};

// The dialect translated to RE2 syntax; false with a Japanese error text when
// the expression is malformed in a way RE2 would not report itself.
bool TranslateAwkExpression(std::string_view expression, std::string& out, std::string& error, bool* hasCaret,
                            bool* hasDollar);

// The longest text every match of a (valid) expression holds; see RequiredLiteral.
std::string RequiredAwkLiteral(std::string_view expression);
// One required text per top-level alternative; empty when one has none.
std::vector<std::string> RequiredAwkLiterals(std::string_view expression);

// The RE2 options every search of the program uses (UTF-8, leftmost-longest).
RE2::Options AwkRe2Options();

}  // namespace lumora
