// The input of the code-entry dialogs: one secret text field inside its sprite.
#pragma once

#include <cstddef>

namespace engine {
class Node;
}
namespace Base {
class CursorTextField;
}

namespace Game {

// A secret field filling `holder` with "input_chat.png" behind it: black text at its left middle,
// 2.5 % in, the placeholder key's text, limited to `bytes`, at touch priority `priority`. Null
// without a holder.
Base::CursorTextField* addCodeInput(engine::Node* holder, const char* placeholderKey, size_t bytes,
                                    int priority);

}  // namespace Game
