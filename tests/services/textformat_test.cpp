#include "core/services/textformat.h"
#include "common/russianlocale.h"

#include <gtest/gtest.h>

// Terminal commands and records are formatted and read with a decimal point
// whatever the desktop's locale.
TEST(TextFormat, FormatsAndScansInTheCLocale)
{
    const TScopedRussianLocale russian;
    if (!russian.Name())
        GTEST_SKIP() << "no locale with a decimal comma on this machine";

    EXPECT_EQ(Format("%g,%.2f,%d,%X,%s", 2.5, 0.125, -7, 0xABu, "x"), "2.5,0.12,-7,AB,x");
    float f = 0;
    double d = 0;
    EXPECT_EQ(ScanC("2.5;0.75", "%g;%lf", &f, &d), 2);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, 0.75);
    // "2,5" is not one number here: the comma ends it.
    EXPECT_EQ(ScanC("2,5", "%g", &f), 1);
    EXPECT_EQ(f, 2.0f);
}
