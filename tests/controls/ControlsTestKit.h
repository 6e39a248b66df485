#pragma once
// Shared pieces of the custom control tests: the application object (with the program's
// accessible interfaces) and colour checks on grabbed images.
#include "QtPrinters.h"
#include "uAccessibleFactory.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <ostream>

inline QApplication& ControlsApp() {
    static int argc = 1;
    static char name[] = "zentrio-controls-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of later tests must not outlive it.
    static auto* application = [] {
        auto* created = new QApplication(argc, argv);
        InstallAccessibleFactory(); // as the program does at start
        return created;
    }();
    return *application;
}

inline void PrintTo(const QColor& AColor, std::ostream* AOut) {
    *AOut << AColor.name(QColor::HexArgb).toStdString();
}

// Whether AActual is within ATolerance of AExpected in each of red, green and blue.
inline ::testing::AssertionResult ColorNear(const QColor& AActual, const QColor& AExpected,
                                            int ATolerance = 2) {
    const bool near = std::abs(AActual.red() - AExpected.red()) <= ATolerance &&
                      std::abs(AActual.green() - AExpected.green()) <= ATolerance &&
                      std::abs(AActual.blue() - AExpected.blue()) <= ATolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << AActual.name().toStdString() << " is not near " << AExpected.name().toStdString();
}
