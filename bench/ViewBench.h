// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view the benchmark converts. No Access writer can add a saved query to
// the benchmark's file, so the view's Access SQL and its 500-row table of song
// books are given here, beside the file's table Lieder, and run through the
// same engine and the same value texts as a saved view of the file.

#include <filesystem>

// The 20,000 songs joined with the 500 song books and sorted by title: every
// value of every row read, as the import run reads them. Returns the rows.
long ReadView(const std::filesystem::path &database);
