/*
 * Builds the main form without showing it and checks its exact title.
 */
#include "core/frame/gpsconfform.h"

#include <gtest/gtest.h>

TEST(MainWindow, HasTheProgramTitle)
{
    TGpsConfForm form;
    EXPECT_EQ(form.windowTitle(), QString("ZD.Paramix 3.4.3-r12"));
}
