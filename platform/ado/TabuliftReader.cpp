// SPDX-License-Identifier: GPL-3.0-or-later
// tabulift-reader: the reader process of the data layer (ReaderProcess.h,
// IsolatedDatabase.h). Started by Tabulift's programs, not by hand.

#include "platform/ado/IsolatedDatabase.h"

int main(int argc, char **argv) { return RunReader(argc, argv, RunReaderJob); }
