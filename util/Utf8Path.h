// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths to and from UTF-8 text (arguments, messages, the reader's job). A
// std::string goes into std::filesystem::path in the system's narrow
// encoding, which on Windows is not UTF-8 (mingw's library widens it byte by
// byte); these two go through char8_t, which is UTF-8 on every system.

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path Utf8Path(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path &path);
