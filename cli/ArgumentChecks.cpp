// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentChecks.h"

CLI::Validator Accepting(std::function<bool(const std::string &)> accepts, std::string refusal) {
  return CLI::Validator(
      [accepts = std::move(accepts), refusal = std::move(refusal)](std::string &argument) -> std::string {
        return accepts(argument) ? std::string() : "'" + argument + "' " + refusal;
      },
      ""); // each option's type name already says what it takes
}

CLI::Validator NonEmpty() {
  return CLI::Validator([](std::string &argument) { return argument.empty() ? "darf nicht leer sein" : ""; }, "");
}
