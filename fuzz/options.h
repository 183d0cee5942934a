// A target's own libFuzzer flags: added to its command line unless the command line gives them,
// from the target's LLVMFuzzerInitialize (the seed tests do not call it).
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

namespace fuzzoptions {

inline void addDefaults(int* argc, char*** argv, const std::vector<const char*>& defaults) {
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    for (const char* flag : defaults) {
        const char* eq = std::strchr(flag, '=');
        const size_t nameLength = eq ? static_cast<size_t>(eq - flag + 1) : std::strlen(flag);
        bool given = false;
        for (int i = 1; i < *argc; ++i) given = given || std::strncmp((*argv)[i], flag, nameLength) == 0;
        if (!given) args.push_back(const_cast<char*>(flag));
    }
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

// The flags of the targets whose inputs reach much of the game. libFuzzer's rare-feature list is
// pruned only once its most frequent member was hit this often; at the default (255) it holds
// thousands of features early in a run, and each feature of each input is looked up in it: that
// cost more than the input itself.
inline int useDefaults(int* argc, char*** argv, std::initializer_list<const char*> more = {}) {
    std::vector<const char*> flags = {"-entropic_feature_frequency_threshold=16"};
    flags.insert(flags.end(), more.begin(), more.end());
    addDefaults(argc, argv, flags);
    return 0;
}

}  // namespace fuzzoptions
