#include "DataManager/CountDownText.h"

#include <cstring>
#include <string>

#include "DataManager/LabelFormat.h"

namespace Game {

void setCDTimeStr(int seconds, char* buffer, unsigned size) {
    if (seconds < 0 || !buffer || size == 0) return;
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
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

std::string countDownText(int seconds) {
    char buffer[64] = {};
    setCDTimeStr(seconds, buffer, sizeof buffer);
    return buffer;
}

}  // namespace Game
