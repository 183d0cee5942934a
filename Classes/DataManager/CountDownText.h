// The count-down text of every timer: the two largest units of a number of seconds in the words
// of the localisation table ("DAY_HOUR", "HOUR_MINUTE", "MINUTE_SECOND", "SECOND").
#pragma once

#include <cstdint>
#include <string>

namespace Game {

// Writes the text into `buffer` (at most `size` bytes with the terminating zero, cut at a UTF-8
// character boundary). The smaller unit is cut off, never carried up. A negative count writes
// nothing. Label texts go through the checked formatter: a text whose conversions do not fit
// the numbers is shown as it is, with a log line.
void setCDTimeStr(int seconds, char* buffer, unsigned size);
// The same text as a string.
std::string countDownText(int seconds);

// How long ago something happened at server time `time`: the count-down text of `now` minus it
// (0 when not positive) with the text of "AGO" after it, cut to fit a buffer of `size` bytes.
std::string ageText(uint32_t time, uint32_t now, unsigned size);

}  // namespace Game
