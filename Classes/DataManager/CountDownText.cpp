/*
 * Turns a number of seconds into localised timer text. setCDTimeStr does the splitting, label
 * choice and cutting; countDownText and ageText each give it a zeroed buffer, so a call that
 * writes nothing yields an empty string.
 */
#include "DataManager/CountDownText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"

namespace Game {

void setCDTimeStr(int seconds, char* buffer, unsigned size) {
    if (seconds < 0 || !buffer || size == 0) return;
    // For 90061 seconds: 1 day, rest 3661, so 1 hour; DAY_HOUR gets 1 and 1, and the last 61
    // seconds are dropped.
    const int days = seconds / 86400;
    const int rest = seconds % 86400;
    const int hours = rest / 3600;
    const int minutes = rest % 3600 / 60;
    const int secs = seconds % 60;
    std::string text;
    if (days > 0)
        text = formatLabelCut(size, "DAY_HOUR", days, hours);
    else if (hours > 0)
        text = formatLabelCut(size, "HOUR_MINUTE", hours, minutes);
    else if (minutes > 0)
        text = formatLabelCut(size, "MINUTE_SECOND", minutes, secs);
    else
        text = formatLabelCut(size, "SECOND", secs);
    // Fits without a check because formatLabelCut has already left room for the zero.
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

std::string countDownText(int seconds) {
    char buffer[64] = {};
    setCDTimeStr(seconds, buffer, sizeof buffer);
    return buffer;
}

std::string ageText(uint32_t time, uint32_t now, unsigned size) {
    if (size == 0) return {};
    const int age = now > time ? static_cast<int>(std::min<uint32_t>(now - time, INT32_MAX)) : 0;
    std::string count(size, '\0');
    setCDTimeStr(age, count.data(), size);
    count.resize(std::strlen(count.c_str()));
    return formatTextCut(size, "%s%s", count, std::string(uiLabelFind("AGO")));
}

}  // namespace Game
