#pragma once

#include <chrono>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

// Runs the event loop until `condition` holds or `timeout` passes; the final answer of the
// condition. Use it in EXPECT_TRUE / ASSERT_TRUE: QtTest's QTRY_ macros report to QtTest, not to
// GoogleTest, so a failing QTRY_ would let a test pass.
template <typename Condition>
bool WaitForEvents(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
