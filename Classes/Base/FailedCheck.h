// A failed internal check with a message: "Assert failed: <message>", then the failed-check line
// with the source file, function and line. Evaluates to the condition, so callers can return early.
#pragma once

#include "engine/log.h"

#define GAME_CHECK_MSG(cond, message)                         \
    ((cond) ? true                                            \
            : (::engine::log("Assert failed: %s\n", message), \
               ::engine::failedCheck(__FILE__, __func__, __LINE__), false))
