/*
 * Runs one command of the command line. The Register functions fill a table of commands; main
 * looks argv[1] up in it, takes the --detect options out of the remaining arguments and hands the
 * rest to the command's run. The detection mode is set before run starts, because the command
 * reads its files under it. The result of run becomes the exit code, while exceptions end in Fail
 * and a command line that cannot be understood ends in kExitUsage.
 */
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <new>
#include <iostream>

#include "cli/cli.h"
#include "core/document/detect.h"

namespace lumora::cli {

// Turns CR and CR LF into LF, since a bare CR would send the terminal back to the start of the
// line and overwrite it: "a\r\nb\rc" becomes "a\nb\nc".
std::string ForTerminal(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // Without this skip a CR LF pair would print an empty line.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

int Fail(const std::string& message) {
  std::cerr << ForTerminal(message) << '\n';
  return kExitFailed;
}

int UsageError(const TCliCommand& command, const std::string& problem) {
  if (!problem.empty()) std::cerr << "lumora-cli " << command.name << ": " << problem << '\n';
  std::cerr << "使い方: lumora-cli " << command.usage << '\n';
  return kExitUsage;
}

namespace {

// The order here is the order of the help listing.
std::vector<TCliCommand> AllCommands() {
  std::vector<TCliCommand> commands;
  RegisterCodeCommands(commands);
  RegisterAnalysisCommands(commands);
  RegisterConvertCommands(commands);
  RegisterSchemeCommands(commands);
  RegisterCalendarCommands(commands);
  RegisterLangtoolsCommands(commands);
  RegisterSearchCommands(commands);
  return commands;
}

void PrintUsage(const std::vector<TCliCommand>& commands, std::ostream& out) {
  out << "使い方: lumora-cli COMMAND [--detect=auto|classic] [ARGS...]\n";
  for (const auto& c : commands) out << "  lumora-cli " << c.usage << '\n';
  out << "  --detect=auto     ファイルの文字コードを UTF-8 優先で判定する（既定）\n"
         "  --detect=classic  従来の判定規則（先頭の 2049 バイトで判定し、BOM のない UTF-8 は 3 バイト文字だけ）\n";
}

}  // namespace
}  // namespace lumora::cli

int main(int argc, char** argv) {
  using namespace lumora::cli;
  // Whole files are read, converted and written in a few large buffers: keep
  // freed memory for the next one instead of handing it back and having the
  // system clear fresh pages again.
  mallopt(M_MMAP_THRESHOLD, 512 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  const auto commands = AllCommands();
  if (argc < 2) {
    PrintUsage(commands, std::cerr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(commands, std::cout);
    return kExitOk;
  }
  for (const auto& c : commands) {
    if (c.name != name) continue;
    std::vector<std::string> args;
    // --detect applies to every file a command reads, whichever command it is.
    for (int k = 2; k < argc; ++k) {
      const std::string a = argv[k];
      if (a.rfind("--detect=", 0) == 0) {
        lumora::TDetectMode mode;
        // The 9 is the length of "--detect="; mode has no value until the parse succeeds.
        if (!lumora::ParseDetectMode(a.substr(9), mode)) return UsageError(c, "--detect は auto か classic です: " + a);
        lumora::SetDetectModeSetting(mode);
      } else {
        args.push_back(a);
      }
    }
    try {
      return c.run(args);
    } catch (const std::bad_alloc&) {
      // Caught ahead of std::exception, its base class, which would otherwise take it.
      return Fail("メモリが足りません。");
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
  }
  std::cerr << "lumora-cli: 不明なコマンドです: " << name << '\n';
  PrintUsage(commands, std::cerr);
  return kExitUsage;
}
