/*
 * Converts text fields in place from GB2312 to UTF-8 and runs one CSV file through a table's row
 * function.
 */
#include "DataManager/TableBinding.h"

namespace Game::table {

void convertField(char* field, size_t cap) {
    const char* out = gb2312toutf8(field);
    if (out) copyCut(field, cap, out);
}

void convertField(std::string& field, size_t cap) {
    std::vector<char> text(field.begin(), field.end());
    text.push_back('\0');
    const char* out = gb2312toutf8(text.data());
    if (out) copyCut(field, cap, out);
}

bool loadTable(const char* dir, const char* file, void (*rowFn)(context_event*)) {
    // About 100 KB of slots: on the heap, zeroed, for this load only.
    auto ctx = std::make_unique<context_event>();
    std::memset(static_cast<void*>(ctx.get()), 0, sizeof(context_event));
    // Has to follow the memset, which would erase the callback. The context dies on return, so row
    // functions must not keep slot pointers.
    setCtxRowFunction(ctx.get(), rowFn);
    return loadCSVTable(dir, file, ctx.get()) != nullptr;
}

}  // namespace Game::table
