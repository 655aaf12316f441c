#pragma once
#include <QTest>
#include <gtest/gtest.h>

// Waits, running the event loop, until a condition holds; fails the test when
// it does not within five seconds. (Qt's QTRY_ macros report to Qt's own test
// logger only, so under GoogleTest a timeout would pass unnoticed.)
#define QICAIXIA_WAIT_FOR(cond) QTest::qWaitFor([&] { return static_cast<bool>(cond); }, 5000)

#define ASSERT_EVENTUALLY(cond) ASSERT_TRUE(QICAIXIA_WAIT_FOR(cond)) << "never became true: " #cond
#define EXPECT_EVENTUALLY(cond) EXPECT_TRUE(QICAIXIA_WAIT_FOR(cond)) << "never became true: " #cond
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                                   \
    do {                                                                                                         \
        /* the comparison below reports a timeout */                                                             \
        (void)QICAIXIA_WAIT_FOR((actual) == (expected));                                                         \
        EXPECT_EQ(actual, expected);                                                                             \
    } while (false)
