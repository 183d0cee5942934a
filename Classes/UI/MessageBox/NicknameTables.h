// Word tables of the random nicknames: family names, male and female given names (UTF-8).
#pragma once

namespace Game {

inline constexpr int kFirstNameCount = 322;
inline constexpr int kMaleSecondNameCount = 435;
inline constexpr int kFemaleSecondNameCount = 213;

extern const char* const first_name[kFirstNameCount];
extern const char* const male_second_name[kMaleSecondNameCount];
extern const char* const female_second_name[kFemaleSecondNameCount];

}  // namespace Game
