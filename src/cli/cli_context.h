#pragma once
// What every command of the companion program shares: the output streams,
// the archive named on the command line, the way errors are reported, and
// the command that the parse selected.
//
// Adding a command: write it in a file of its own as
//   void AddNameCommand(CLI::App& app, CliContext& context);
// which adds the subcommand and its options to `app` and hands the function
// that runs it to context.Select() from the subcommand's callback; then
// declare it in cli/commands.h and call it from AddCommands (cli/commands.cpp),
// the one place that lists the commands. The function it selects returns the
// exit code, writes its result on context.out, and reports through Fail(),
// Warn() and UsageError() below.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli.h"

namespace sylvane {

class CliContext {
 public:
  CliContext(std::ostream& out, std::ostream& err, const CliEnvironment& environment)
      : out(out), err(err), environment(environment) {}

  std::ostream& out;
  std::ostream& err;
  const CliEnvironment& environment;
  // --archive: the archive file; "Fcourbes.doc" of the current directory
  // unless given.
  std::filesystem::path archive = "Fcourbes.doc";

  // The command to run once the whole command line is parsed; called from a
  // subcommand's callback.
  void Select(std::function<int()> command) { command_ = std::move(command); }
  const std::function<int()>& Selected() const { return command_; }

  // One line "sylvane-cli : MESSAGE" on standard error; returns exit code 1.
  int Fail(std::string_view message) const;
  // The same line without ending the command.
  void Warn(std::string_view message) const;
  // The message and the command's usage line on standard error; returns
  // exit code 2.
  int UsageError(const CLI::App& command, std::string_view message) const;

  // The archive's name as messages give it (UTF-8, as typed).
  std::string ArchiveName() const { return archive.string(); }

 private:
  std::function<int()> command_;
};

// The usage line of a command, e.g. "Utilisation : sylvane-cli list [OPTIONS]".
std::string UsageLine(const CLI::App& command);

}  // namespace sylvane
