/*
 * Turns an expression of the search dialect into RE2 syntax, matches and replaces with it, and
 * derives plain texts that a match must contain. SetExpression works in a fixed order: translate,
 * compile, fill in the flags and required literals, and store the compiled expression last. Match
 * and Replace read that state and do not change it. The literal functions read the untranslated
 * expression again, so their rules for brackets, escapes and quantifiers have to agree with the
 * translator's.
 */
#include "core/search/awkstr.h"

#include <cstdio>

#include "core/text/utf8.h"

namespace lumora {

namespace {

// The hexadecimal form takes any special meaning away from a character: "{" becomes "\x{7B}". The
// longest result, with eight digits, is 12 characters and a NUL, which fits the buffer.
void AppendCodePointEscape(std::string& out, char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(c));
  out += buf;
}

// One character of a bracket expression, with its escapes read.
bool ReadClassChar(std::string_view e, std::size_t& i, char32_t& c, bool& lineSeparator) {
  // The separator is two characters, so it is reported by this flag and c is left as it was. The
  // caller must make sure that i is inside the expression.
  lineSeparator = false;
  if (e[i] == '\\' && i + 1 < e.size()) {
    ++i;
    if (e[i] == 'n') {
      ++i;
      lineSeparator = true;
      return true;
    }
    if (e[i] == 't') {
      ++i;
      c = '\t';
      return true;
    }
  }
  // Reached for a plain character, for the one after a backslash (so "\]" gives "]"), and for a
  // backslash that ends the expression, which stands for itself.
  c = NextCodePoint(e, i);
  return true;
}

std::string Re2ErrorText(RE2::ErrorCode code) {
  switch (code) {
    case RE2::ErrorMissingBracket: return "[ に対応する ] がありません。";
    case RE2::ErrorMissingParen: return "括弧 ( ) の対応がとれていません。";
    case RE2::ErrorRepeatArgument: return "*, +, ? の前に繰り返すものがありません。";
    case RE2::ErrorRepeatOp: return "*, +, ? の使い方が正しくありません。";
    case RE2::ErrorBadCharRange: return "[ ] の中の文字の範囲が正しくありません。";
    case RE2::ErrorPatternTooLarge: return "正規表現が大きすぎます。";
    case RE2::ErrorRepeatSize: return "繰り返しの回数が多すぎます。";
    default: return "正規表現が正しくありません。";
  }
}

}  // namespace

RE2::Options AwkRe2Options() {
  RE2::Options o;
  o.set_encoding(RE2::Options::EncodingUTF8);
  o.set_longest_match(true);
  o.set_log_errors(false);
  // Groups serve only to group here; Match asks for the whole match and no submatches.
  o.set_never_capture(true);
  o.set_case_sensitive(true);
  // Room for the DFA on long texts and larger keyword sets.
  o.set_max_mem(64 << 20);
  return o;
}

// Walks the expression once and writes each construct in RE2's form, so RE2 sees no special syntax
// outside the dialect. On false, out holds only the part translated so far and must not be used.
bool TranslateAwkExpression(std::string_view e, std::string& out, std::string& error, bool* hasCaret,
                            bool* hasDollar) {
  out.clear();
  out.reserve(e.size() * 2 + 8);
  if (hasCaret) *hasCaret = false;
  if (hasDollar) *hasDollar = false;
  std::size_t i = 0;
  auto nextIsLineSeparator = [&](std::size_t at) { return at + 1 < e.size() && e[at] == '\\' && e[at + 1] == 'n'; };
  while (i < e.size()) {
    const char ch = e[i];
    switch (ch) {
      case '\\': {
        if (i + 1 >= e.size()) {  // a trailing backslash stands for itself
          out += "\\\\";
          ++i;
          break;
        }
        ++i;
        if (e[i] == 'n') {
          out += "\\r\\n";
          ++i;
        } else if (e[i] == 't') {
          out += "\\t";
          ++i;
        } else {
          // NextCodePoint takes the whole character after the backslash, so an escaped multi-byte
          // character is not split.
          AppendCodePointEscape(out, NextCodePoint(e, i));
        }
        break;
      }
      case '.': out += "[^\\r\\n]"; ++i; break;
      case '^':
        out += "(?m:^)";
        if (hasCaret) *hasCaret = true;
        ++i;
        break;
      case '$':
        // Step past the "$" first, because the test below looks at what follows it. For "$\n" only
        // the CR LF is written and hasDollar stays unset, as there is no extra CR for Match to
        // give back.
        ++i;
        // Before "\n" the end of a line is implied by the CR LF itself.
        if (!nextIsLineSeparator(i)) {
          // RE2 knows LF as the line end only: let the match take the CR of a
          // CR LF, which Match then gives back.
          out += "\\r?(?m:$)";
          if (hasDollar) *hasDollar = true;
        }
        break;
      case '(':
        // Writing the non-capturing form also keeps "(?" in the user's text from opening one of
        // RE2's flag groups.
        out += "(?:";
        ++i;
        break;
      case ')':
      case '|':
      case '*':
      case '+':
      case '?':
        out.push_back(ch);
        ++i;
        break;
      case '[': {
        std::size_t j = i + 1;
        bool negated = false;
        if (j < e.size() && e[j] == '^') {
          negated = true;
          ++j;
        }
        // A negated class starts with CR and LF among its excluded characters, which is what stops
        // "[^a]" from running over a line end.
        std::string cls = negated ? "[^\\r\\n" : "[";
        bool first = true;
        bool closed = false;
        while (j < e.size()) {
          // A "]" in first place is a member, not the end: "[]a]" holds "]" and "a", and "[]"
          // alone is reported as unclosed.
          if (e[j] == ']' && !first) {
            closed = true;
            ++j;
            break;
          }
          first = false;
          char32_t lo = 0;
          bool sep = false;
          ReadClassChar(e, j, lo, sep);
          if (sep) {
            // Inside a class CR and LF become two separate members, so the class matches one of
            // them at a time, not the pair.
            cls += "\\r\\n";
            continue;
          }
          // A "-" makes a range only when something other than "]" follows. In "[a-]" it is read
          // on the next round as an ordinary member.
          if (j + 1 < e.size() && e[j] == '-' && e[j + 1] != ']') {
            ++j;
            char32_t hi = 0;
            bool sep2 = false;
            ReadClassChar(e, j, hi, sep2);
            // A range has to run upwards between two single characters, so "[z-a]" and a range
            // ending in "\n" are both refused.
            if (sep2 || hi < lo) {
              error = "[ ] の中の文字の範囲が正しくありません。";
              return false;
            }
            AppendCodePointEscape(cls, lo);
            cls.push_back('-');
            AppendCodePointEscape(cls, hi);
          } else {
            AppendCodePointEscape(cls, lo);
          }
        }
        if (!closed) {
          error = "[ に対応する ] がありません。";
          return false;
        }
        cls.push_back(']');
        out += cls;
        i = j;
        break;
      }
      case '\r':
      case '\n':
        // A line end typed into the expression stands for the line separator.
        out += "\\r\\n";
        // A typed CR LF counts as one separator; a lone CR or LF also gives the full pair.
        i += (ch == '\r' && i + 1 < e.size() && e[i + 1] == '\n') ? 2 : 1;
        break;
      default: {
        const std::size_t at = i;
        const char32_t c = NextCodePoint(e, i);
        // Only ASCII letters, digits and the space are copied as they are. Other ASCII characters
        // go through the escape below, so "a{2}" becomes "a\x{7B}2\x{7D}" and matches those four
        // characters instead of repeating the "a".
        if (c < 0x80 && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ')) {
          out.push_back(static_cast<char>(c));
        } else if (c >= 0x80 && i - at > 1) {
          out.append(e.substr(at, i - at));  // whole UTF-8 character
        } else {
          AppendCodePointEscape(out, c);
        }
        break;
      }
    }
  }
  return true;
}

// Collects runs of literal characters and returns the longest, the earlier one on a tie. For
// "ab(c|d)efgh*" the run "ab" ends at the group, "efg" follows, and "h" is dropped because "*"
// makes it optional, so the result is "efg".
std::string RequiredAwkLiteral(std::string_view e) {
  std::string best, run;
  auto endRun = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  auto isQuantifier = [&](std::size_t at) { return at < e.size() && (e[at] == '*' || e[at] == '+' || e[at] == '?'); };
  std::size_t i = 0;
  while (i < e.size()) {
    const char ch = e[i];
    if (ch == '|') return {};  // an alternation at the top: no text is certain
    if (ch == '(' || ch == '[') {
      endRun();
      // Skip the group or class whole (its insides may be optional or alternatives).
      if (ch == '[') {
        std::size_t j = i + 1;
        if (j < e.size() && e[j] == '^') ++j;
        if (j < e.size() && e[j] == ']') ++j;
        while (j < e.size() && e[j] != ']') j += (e[j] == '\\' && j + 1 < e.size()) ? 2 : 1;
        // For an unclosed class or group j stops at or past the end, so i passes it too and the
        // outer loop finishes.
        i = j + 1;
      } else {
        int depth = 0;
        std::size_t j = i;
        for (; j < e.size(); ++j) {
          if (e[j] == '\\') {
            ++j;
            continue;
          }
          if (e[j] == '[') {  // a class may hold parentheses
            ++j;
            if (j < e.size() && e[j] == '^') ++j;
            if (j < e.size() && e[j] == ']') ++j;
            while (j < e.size() && e[j] != ']') j += (e[j] == '\\' && j + 1 < e.size()) ? 2 : 1;
            continue;
          }
          if (e[j] == '(') ++depth;
          if (e[j] == ')' && --depth == 0) break;
        }
        i = j + 1;
      }
      while (isQuantifier(i)) ++i;
      continue;
    }
    if (ch == '.' || ch == '^' || ch == '$' || ch == ')' || ch == '*' || ch == '+' || ch == '?' || ch == '\r' ||
        ch == '\n') {
      endRun();
      ++i;
      continue;
    }
    // One literal character (an escape gives the character after the backslash).
    std::string c;
    if (ch == '\\' && i + 1 < e.size()) {
      ++i;
      if (e[i] == 'n') {
        // A line separator breaks the run, so the texts on its two sides are never joined into one
        // literal.
        endRun();
        ++i;
        continue;
      }
      if (e[i] == 't') {
        c = "\t";
        ++i;
      } else {
        const std::size_t at = i;
        NextCodePoint(e, i);
        c.assign(e.substr(at, i - at));
      }
    } else {
      const std::size_t at = i;
      NextCodePoint(e, i);
      c.assign(e.substr(at, i - at));
    }
    // In "abc?d" the run ends as "ab" and "d" begins a new one, since "abd" matches and does not
    // hold "abc".
    if (i < e.size() && (e[i] == '*' || e[i] == '?')) {
      endRun();  // an optional character is no part of every match
      continue;
    }
    run += c;
    // The character itself is certain once, so "ab+c" gives "ab" and then "c"; "abbc" shows why
    // "abc" would be wrong.
    if (i < e.size() && e[i] == '+') endRun();  // repeated: the run cannot go on past it
  }
  endRun();
  return best;
}

// Cuts the expression at each "|" outside groups and classes and takes the required text of each
// piece: "(a|b)cd|ef" gives "cd" and "ef". Without such a "|" the whole expression is the single
// piece.
std::vector<std::string> RequiredAwkLiterals(std::string_view e) {
  std::vector<std::string> out;
  int depth = 0;
  std::size_t from = 0;
  auto branch = [&](std::size_t to) {
    out.push_back(RequiredAwkLiteral(e.substr(from, to - from)));
    from = to + 1;
  };
  for (std::size_t i = 0; i < e.size(); ++i) {
    const char c = e[i];
    if (c == '\\') {
      // Skipping one byte is enough even before a multi-byte character, because UTF-8 continuation
      // bytes never equal the ASCII characters tested here.
      ++i;
    } else if (c == '[') {
      ++i;
      if (i < e.size() && e[i] == '^') ++i;
      if (i < e.size() && e[i] == ']') ++i;
      while (i < e.size() && e[i] != ']') i += (e[i] == '\\' && i + 1 < e.size()) ? 2 : 1;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == '|' && depth == 0) {
      branch(i);
    }
  }
  branch(e.size());
  for (const auto& l : out) {
    // One piece without a text spoils the whole list: a match of "ab|c*" need not hold "ab", so
    // searching for the others first would lose hits.
    if (l.empty()) return {};
  }
  return out;
}

TAWKStr::TAWKStr() = default;
TAWKStr::~TAWKStr() = default;
TAWKStr::TAWKStr(TAWKStr&&) noexcept = default;
TAWKStr& TAWKStr::operator=(TAWKStr&&) noexcept = default;

// The old expression is dropped first and the new one is stored only after every step has
// succeeded, so a failure leaves IsSet() false. The flags and literals are not reset on failure;
// read them only after true.
bool TAWKStr::SetExpression(std::string_view expression) {
  re_.reset();
  error_.clear();
  expression_.assign(expression);
  bool caret = false, dollar = false;
  if (!TranslateAwkExpression(expression, translated_, error_, &caret, &dollar)) return false;
  auto re = std::make_unique<RE2>(translated_, AwkRe2Options());
  if (!re->ok()) {
    error_ = Re2ErrorText(re->error_code());
    return false;
  }
  hasAnchors_ = caret || dollar;
  hasDollar_ = dollar;
  // With "^" and "$" as the only assertions, an expression that matches empty
  // anywhere matches the empty text.
  canMatchEmpty_ = RE2::FullMatch("", *re);
  required_ = RequiredAwkLiteral(expression);
  requiredAny_ = RequiredAwkLiterals(expression);
  re_ = std::move(re);
  return true;
}

// Returns false when no expression is set or from lies beyond the clamped end, and then leaves
// match untouched. For "c$" on "abc\r\n" RE2 finds two bytes at offset 2, and the result is cut to
// length 1.
bool TAWKStr::Match(std::string_view text, TMatch& match, std::size_t from, std::size_t to) const {
  if (!re_) return false;
  if (to > text.size()) to = text.size();
  if (from > to) return false;
  re2::StringPiece found;
  if (!re_->Match(re2::StringPiece(text.data(), text.size()), from, to, RE2::UNANCHORED, &found, 1)) return false;
  match.start = static_cast<std::size_t>(found.data() - text.data());
  match.length = found.size();
  // The CR that "$" took before a CR LF is not part of the match.
  if (hasDollar_ && match.length > 0 && text[match.end() - 1] == '\r') --match.length;
  return true;
}

// Copies the text between matches and expands the replacement for each one. Replacing all of "a*"
// in "baac" by "X" gives "XbXcX": an empty match before "b", then "aa", nothing at the empty match
// straight after it, and an empty match at the end. With no expression set, the text comes back
// unchanged.
std::string TAWKStr::Replace(std::string_view text, std::string_view replacement, bool all) const {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  std::size_t lastEnd = std::string_view::npos;
  TMatch m;
  // The end of the text itself is a valid position, so an empty text or the end can still give an
  // empty match.
  while (pos <= text.size() && Match(text, m, pos)) {
    if (m.length == 0 && m.start == lastEnd) {
      // An empty match right after a match: move on one character.
      if (m.start >= text.size()) break;
      std::size_t next = m.start;
      NextCodePoint(text, next);
      out.append(text.substr(pos, next - pos));
      pos = next;
      lastEnd = std::string_view::npos;
      continue;
    }
    out.append(text.substr(pos, m.start - pos));
    const std::string_view matched = text.substr(m.start, m.length);
    for (std::size_t k = 0; k < replacement.size(); ++k) {
      // Only a backslash directly before "&" is consumed, so "\\&" gives one backslash and a plain
      // "&".
      if (replacement[k] == '\\' && k + 1 < replacement.size() && replacement[k + 1] == '&') {
        out.push_back('&');
        ++k;
      } else if (replacement[k] == '&') {
        out.append(matched);
      } else {
        out.push_back(replacement[k]);
      }
    }
    pos = m.end();
    lastEnd = m.end();
    if (!all) break;
    if (m.length == 0) {
      // Stepping over a whole character guarantees progress after an empty match and keeps UTF-8
      // characters in one piece.
      if (pos >= text.size()) break;
      std::size_t next = pos;
      NextCodePoint(text, next);
      out.append(text.substr(pos, next - pos));
      pos = next;
    }
  }
  if (pos < text.size()) out.append(text.substr(pos));
  return out;
}

std::string TAWKStr::ReplaceFirst(std::string_view text, std::string_view replacement) const {
  return Replace(text, replacement, false);
}

std::string TAWKStr::ReplaceAll(std::string_view text, std::string_view replacement) const {
  return Replace(text, replacement, true);
}

}  // namespace lumora
