/*
 * Samples the badge mapping: 5 gives 36.png, 41 minus the number, while 0, 41, 255 and -3 get
 * 40.png.
 */
#include <gtest/gtest.h>

#include "UI/Clan/ClanLogo.h"

TEST(ClanLogo, BadgeNumbersCountDownAndStrayNumbersShowTheFirst) {
    const struct {
        int symbol;
        const char* frame;
    } cases[] = {{1, "40.png"},  {5, "36.png"},   {40, "1.png"}, {0, "40.png"},
                 {41, "40.png"}, {255, "40.png"}, {-3, "40.png"}};
    for (const auto& c : cases) EXPECT_EQ(Game::getLogoFile(c.symbol), c.frame) << c.symbol;
}
