// SPDX-License-Identifier: MIT
#include "StatusMenuTest.h"

// Runs the status menu tests expecting a language other than French; LANGUAGE is not set here, so
// the caller's environment must not select French.
int main(int argc, char **argv) { return runStatusMenuTest(argc, argv, false); }
