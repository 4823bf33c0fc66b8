// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/GermanTexts.h"

namespace {

constexpr const char *kHelpFlag = "-h,--help";
constexpr const char *kHelpText = "Diese Hilfe zeigen und beenden";

std::string_view AfterColon(std::string_view text) {
  const std::size_t colon = text.find(": ");
  return colon == std::string_view::npos ? text : text.substr(colon + 2);
}

std::string_view BeforeColon(std::string_view text) { return text.substr(0, text.find(':')); }

void Translate(CLI::App &app) {
  app.set_help_flag(kHelpFlag, kHelpText);
  app.failure_message([](const CLI::App *, const CLI::Error &error) {
    return GermanUsageError(error) + "\nMehr dazu mit --help.\n";
  });
  for (CLI::Option *option : app.get_options())
    if (option->get_group() == "Options")
      option->group("Optionen");
  for (CLI::App *subcommand : app.get_subcommands({})) {
    subcommand->group("Befehle");
    Translate(*subcommand);
  }
}

} // namespace

void UseGermanTexts(CLI::App &app) {
  const std::shared_ptr<CLI::Formatter> formatter = std::make_shared<CLI::Formatter>();
  formatter->label("Usage", "Aufruf");
  formatter->label("OPTIONS", "OPTIONEN");
  formatter->label("SUBCOMMAND", "BEFEHL");
  formatter->label("Positionals", "Argumente");
  formatter->label("REQUIRED", "(nötig)");
  app.formatter(formatter);
  Translate(app);
  for (CLI::App *subcommand : app.get_subcommands({}))
    subcommand->formatter(formatter);
}

std::string GermanUsageError(const CLI::Error &error) {
  const std::string_view message = error.what();
  if (dynamic_cast<const CLI::RequiredError *>(&error)) {
    constexpr std::string_view kRequired = " is required";
    const std::string_view subject =
        message.ends_with(kRequired) ? message.substr(0, message.size() - kRequired.size()) : message;
    if (subject == "A subcommand")
      return "Es fehlt ein Befehl: tables, columns, rows oder convert.";
    return "Es fehlt das Argument " + std::string(subject) + ".";
  }
  if (dynamic_cast<const CLI::ExtrasError *>(&error))
    return "Unerwartetes Argument: " + std::string(AfterColon(message));
  if (dynamic_cast<const CLI::ArgumentMismatch *>(&error))
    return "Bei " + std::string(BeforeColon(message)) + " fehlt der Wert.";
  if (dynamic_cast<const CLI::ValidationError *>(&error))
    return std::string(message); // our own validators speak German
  return "Falscher Aufruf.";
}
