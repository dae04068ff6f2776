// SPDX-License-Identifier: MIT
#pragma once

#include "XvfbSession.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

// main() for tests that need Qt on a real X server: the private display comes
// first, so that the application's xcb platform connects to it.
template <class Test>
int runOnVirtualDisplay(int argc, char **argv, const XvfbSession::Options &options = {})
{
    XvfbSession display(options);
    if (!display.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(display.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Test test(display);
    return QTest::qExec(&test, argc, argv);
}
