// detect, cat, convert: character codes and documents from the shell.
#include <cstdio>
#include <iostream>
#include <map>

#include "cli/cli.h"
#include "core/document/marlfileunit.h"
#include "core/text/utf8.h"

namespace lumora::cli {
namespace {

// Declared ahead because the command constants need the functions' addresses, while the functions
// name the constants in their usage errors.
int RunDetect(const std::vector<std::string>& args);
int RunCat(const std::vector<std::string>& args);
int RunConvert(const std::vector<std::string>& args);

const TCliCommand kDetect{"detect", "detect FILE...", RunDetect};
const TCliCommand kCat{"cat", "cat FILE", RunCat};
const TCliCommand kConvert{"convert",
                           "convert --code sjis|jis|euc|unicode|utf8 --eol crlf|cr|lf [--lossy] IN OUT",
                           RunConvert};

int RunDetect(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError(kDetect);
  // One unreadable file does not stop the run: the rest are still detected, and the exit code
  // stays 1 once any has failed.
  int rc = kExitOk;
  for (const auto& path : args) {
    TMarlFileUnit unit;
    try {
      unit.DetectFileCode(path);
    } catch (const TFileError& e) {
      rc = Fail(e.what());
      continue;
    }
    std::cout << unit.CodeName << '/' << unit.LineEndName << '\t' << path << '\n';
  }
  return rc;
}

int RunCat(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError(kCat);
  TMarlFileUnit unit;
  std::string text;
  if (!unit.LoadFile(args[0], text)) return Fail(unit.Message.text);
  // Written by length, so a zero byte in the document does not cut the output short.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kExitOk;
}

// Line and column (1-based, in characters) of a UTF-8 offset in a CR LF text.
void LineColumnOf(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column) {
  // Counting the LF alone is enough, as each CR LF holds exactly one.
  line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  column = CodePointCount(text.substr(lineStart, offset - lineStart)) + 1;
}

int RunConvert(const std::vector<std::string>& args) {
  static const std::map<std::string, TCodeKind> codes{{"sjis", TCodeKind::Sjis},
                                                      {"jis", TCodeKind::Jis83},
                                                      {"euc", TCodeKind::Euc},
                                                      {"unicode", TCodeKind::Unicode},
                                                      {"utf8", TCodeKind::Utf}};
  static const std::map<std::string, TLineEndKind> eols{
      {"crlf", TLineEndKind::CrLf}, {"cr", TLineEndKind::Cr}, {"lf", TLineEndKind::Lf}};
  std::string code, eol;
  bool lossy = false;
  std::vector<std::string> files;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--code" || a == "--eol") {
      // The value is taken as it stands, even if it looks like an option; whether it is a known
      // name is checked after the loop.
      if (k + 1 >= args.size()) return UsageError(kConvert, a + " に値がありません");
      (a == "--code" ? code : eol) = args[++k];
    } else if (a == "--lossy") {
      lossy = true;
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      return UsageError(kConvert, "不明なオプションです: " + a);
    } else {
      // A lone "--" and arguments with a single dash also end up here, as file names.
      files.push_back(a);
    }
  }
  // Both --code and --eol are required: left out, they stay empty and are found in neither table.
  // This check is also what lets the at() calls below run without throwing.
  if (files.size() != 2 || !codes.count(code) || !eols.count(eol)) return UsageError(kConvert);

  TMarlFileUnit unit;
  std::string text;
  // Saves that a crash had cut off, undone on the way: said, whatever follows.
  const auto tell = [&] {
    // This runs after each step that may have recovered something and before the result is
    // examined, so the messages come out on failure too.
    for (const std::string& t : unit.TakeRecovered()) std::cerr << ForTerminal(t) << '\n';
  };
  // The one pass does the common case; whatever it cannot do exactly as the
  // document's load and save would goes that way, which also says why.
  if (unit.ConvertFile(files[0], files[1], eols.at(eol), codes.at(code), lossy)) {
    tell();
    std::cout << unit.CodeName << '/' << unit.LineEndName << '\n';
    return kExitOk;
  }
  const bool loaded = unit.LoadFile(files[0], text);
  tell();
  if (!loaded) return Fail(unit.Message.text);
  TEncodeReport report;
  // The report is filled for the refusals below, which tell the user what would change and where.
  const TSaveResult r = unit.SaveFile(files[1], text, eols.at(eol), codes.at(code), lossy, &report);
  tell();
  // Here every character has a counterpart in the target code, but half-width kana would become
  // full-width. That is still a change to the text, so it needs --lossy like a real loss, with a
  // message of its own.
  if (r == TSaveResult::Unencodable && report.lossless()) {
    return Fail("保存先の文字コード（" + std::string(CodeNameOf(codes.at(code))) + "）には半角カナがないため，半角カナ " +
                std::to_string(report.widened) +
                " 文字は全角カナになります。\r何も書き込んでいません（--lossy で全角カナにして保存します）。");
  }
  if (r == TSaveResult::Unencodable) {
    std::size_t line, column;
    // The offset refers to the text as loaded, so the position is one in the document and not in
    // the bytes of the input file.
    LineColumnOf(text, report.firstOffset, line, column);
    // A raw byte stands for input that could not be decoded, so there is no character to quote.
    const std::string shown = IsRawByte(report.firstChar) ? "読み込めなかったバイト" : "「" + Utf8Of(report.firstChar) + "」";
    return Fail("保存先の文字コード（" + std::string(CodeNameOf(codes.at(code))) + "）で表せない文字が " +
                std::to_string(report.count) + " 文字あります。最初は " + std::to_string(line) + " 行 " +
                std::to_string(column) + " 文字目の" + shown + "です。\r何も書き込んでいません（--lossy で置き換えて保存します）。");
  }
  if (r == TSaveResult::Failed) return Fail(unit.Message.text);
  std::cout << unit.CodeName << '/' << unit.LineEndName << '\n';
  return kExitOk;
}

}  // namespace

// The list receives copies of the constants, including their function pointers.
void RegisterCodeCommands(std::vector<TCliCommand>& commands) {
  commands.push_back(kDetect);
  commands.push_back(kCat);
  commands.push_back(kConvert);
}

}  // namespace lumora::cli
