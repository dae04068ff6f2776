// SPDX-License-Identifier: MIT
#pragma once

// Runs the status menu tests; french says which language the run expects,
// and must match what the environment selects.
int runStatusMenuTest(int argc, char **argv, bool french);
