#pragma once

#include "virtualdisplay.h"
#include "xscreen.h"

#include <gtest/gtest.h>

#include <memory>

// The tests of one suite share a private X server and a connection to it.
class DisplayFixture : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        display = std::make_unique<VirtualDisplay>();
        screen = std::make_unique<XScreen>(display->name());
    }
    static void TearDownTestSuite()
    {
        screen.reset();
        display.reset();
    }

    static inline std::unique_ptr<VirtualDisplay> display;
    static inline std::unique_ptr<XScreen> screen;
};
