// lumora-cli: the engines from the shell. Output is UTF-8; exit 0 ok, 1 refused
// or failed (a Japanese message on stderr), 2 usage error.
#pragma once

#include <string>
#include <vector>

namespace lumora::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct TCliCommand {
  std::string name;
  std::string usage;  // shown by --help and on a usage error
  int (*run)(const std::vector<std::string>& args);
};

// Each group of commands adds itself here.
void RegisterCodeCommands(std::vector<TCliCommand>& commands);
void RegisterAnalysisCommands(std::vector<TCliCommand>& commands);
void RegisterConvertCommands(std::vector<TCliCommand>& commands);
void RegisterSchemeCommands(std::vector<TCliCommand>& commands);
void RegisterCalendarCommands(std::vector<TCliCommand>& commands);
void RegisterLangtoolsCommands(std::vector<TCliCommand>& commands);
void RegisterSearchCommands(std::vector<TCliCommand>& commands);

// Prints "使い方: lumora-cli <usage>" to stderr and returns kExitUsage.
int UsageError(const TCliCommand& command, const std::string& problem = {});
// Prints the message to stderr (CR and CR LF become line breaks) and returns kExitFailed.
int Fail(const std::string& message);
// The text with every CR LF and lone CR turned into LF, for a terminal.
std::string ForTerminal(const std::string& text);

}  // namespace lumora::cli
