// Where a fuzz target writes the files it reads back: memory when the machine has it, so that
// the writes and their syncs cost no disk time on each input.
#pragma once

#include <filesystem>

namespace fuzzscratch {

inline std::filesystem::path root() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace fuzzscratch
