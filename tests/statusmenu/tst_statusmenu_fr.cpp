// SPDX-License-Identifier: MIT
#include "StatusMenuTest.h"

#include <QByteArray>

// The language is chosen once per process, at its first use: it is set here,
// before anything could read it.
int main(int argc, char **argv)
{
    qputenv("LANGUAGE", QByteArrayLiteral("fr"));
    return runStatusMenuTest(argc, argv, true);
}
