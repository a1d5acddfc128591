#pragma once

#include "platform/WindowLevel.h"

#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

// What every window on the customer display shares: shown, frameless, black,
// on top at its level, covering the whole of its screen.
inline void expectCustomerWindow(const QWidget *window, QScreen *screen, int level)
{
    ASSERT_NE(window, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), screen->geometry());
    EXPECT_EQ(window->screen(), screen);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(windowlevel::of(*window), level);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(window->autoFillBackground());
}
