#pragma once
// Shows a window and waits until it is the active one: keys and shortcuts need it.
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

inline ::testing::AssertionResult ShowActive(QWidget& AWindow) {
    AWindow.show();
    AWindow.activateWindow();
    if (QTest::qWaitForWindowActive(&AWindow))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window did not become active";
}
