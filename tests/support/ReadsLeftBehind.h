#pragma once

#include "TestGate.h"

#include "platform/DetachableWorkers.h"

#include <QTest>

#include <gtest/gtest.h>

// Declared after what the reads at a gate use (a cache, a folder): when the
// test ends it opens the gate and waits until every worker thread has ended,
// those left behind included, so nothing they use goes from under them.
class ReadsLeftBehind
{
public:
    explicit ReadsLeftBehind(TestGate &gate)
        : m_gate(gate)
    {
    }
    ~ReadsLeftBehind() { EXPECT_TRUE(end()); }

    // Opens the gate; whether every worker thread has ended after it.
    bool end()
    {
        m_gate.open();
        return QTest::qWaitFor([] { return DetachableWorkers::runningThreads() == 0; }, 20000);
    }
    ReadsLeftBehind(const ReadsLeftBehind &) = delete;
    ReadsLeftBehind &operator=(const ReadsLeftBehind &) = delete;

private:
    TestGate &m_gate;
};
