// SPDX-License-Identifier: GPL-3.0-or-later
// tabulift-reader: the reader process of the data layer (ado/ReaderProcess.h,
// ReaderJobs.h). Started by Tabulift's programs, not by hand.

#include "reader/ReaderJobs.h"

int main(int argc, char **argv) { return RunReader(argc, argv, RunReaderJob); }
