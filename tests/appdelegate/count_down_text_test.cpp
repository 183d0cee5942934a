// The count-down text: the two largest units, the smaller cut off, through the checked formatter.
#include <gtest/gtest.h>

#include <string>

#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "engine/log.h"

namespace {

const char* const kLabels =
    "<r><language name=\"Chinese\">"
    "<node key=\"DAY_HOUR\" value=\"%dd %dh\"/><node key=\"HOUR_MINUTE\" value=\"%dh %dm\"/>"
    "<node key=\"MINUTE_SECOND\" value=\"%dm %ds\"/><node key=\"SECOND\" value=\"%d\xE7\xA7\x92\"/>"
    "</language></r>";
// "SECOND" with a text conversion where the number belongs.
const char* const kBadLabels =
    "<r><language name=\"Chinese\"><node key=\"SECOND\" value=\"%s\xE7\xA7\x92\"/></language></r>";

TEST(CountDownText, TwoLargestUnitsNeverCarriedUp) {
    struct Case {
        const char* labels;
        int seconds;
        unsigned size;
        const char* expected;
        const char* logged;  // a line the formatter writes, or null
    };
    const Case cases[] = {
        {kLabels, 0, 512, "0\xE7\xA7\x92", nullptr},
        {kLabels, 59, 512, "59\xE7\xA7\x92", nullptr},
        {kLabels, 60, 512, "1m 0s", nullptr},
        {kLabels, 61, 512, "1m 1s", nullptr},
        {kLabels, 3599, 512, "59m 59s", nullptr},
        {kLabels, 3600, 512, "1h 0m", nullptr},
        {kLabels, 3660, 512, "1h 1m", nullptr},
        {kLabels, 86399, 512, "23h 59m", nullptr},
        {kLabels, 86400, 512, "1d 0h", nullptr},
        {kLabels, 90061, 512, "1d 1h", nullptr},  // a day, an hour, a minute and a second
        {kLabels, -1, 512, "previous", nullptr},  // nothing written
        {kLabels, 3599, 5, "59m ", nullptr},      // a short buffer: cut, terminated
        {kLabels, 59, 4, "59", nullptr},          // never half a character
        {kBadLabels, 7, 512, "%s\xE7\xA7\x92", "label format does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ASSERT_TRUE(Game::uiLabelInitFromText(c.labels));
        engine::LogCapture log;
        char buffer[512] = "previous";
        Game::setCDTimeStr(c.seconds, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_LT(std::string(buffer).size(), c.size);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.joined();
        }
        Game::uiLabelDestroy();
    }
}

}  // namespace
