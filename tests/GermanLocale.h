// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The German locale, made for the tests at build time (TABULIFT_LOCALES), so
// that they see the texts and numbers of a German desktop whatever the machine
// has installed. Child processes get it through the environment.

#include <clocale>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/OnThisSystem.h"

class GermanLocale {
public:
  GermanLocale() : FPrevious(std::setlocale(LC_ALL, nullptr)) {
    if (!UseGermanLocale(TABULIFT_LOCALES))
      throw std::runtime_error("no German locale in " TABULIFT_LOCALES);
  }
  ~GermanLocale() {
    LeaveGermanLocale();
    std::setlocale(LC_ALL, FPrevious.c_str());
  }
  GermanLocale(const GermanLocale &) = delete;
  GermanLocale &operator=(const GermanLocale &) = delete;

private:
  std::string FPrevious;
};

// For a test program whose every test reads German texts:
// testing::AddGlobalTestEnvironment(new GermanLocaleEnvironment).
class GermanLocaleEnvironment : public testing::Environment {
public:
  void SetUp() override { FLocale.emplace(); }
  void TearDown() override { FLocale.reset(); }

private:
  std::optional<GermanLocale> FLocale;
};
