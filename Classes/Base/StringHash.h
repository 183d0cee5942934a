// The two string hashes the whole data layer keys on (the ELF symbol hash).
#pragma once

#include <cstdint>

// Case-sensitive hash (label keys). A length of 0 hashes the whole NUL-terminated string.
uint32_t hashString(const char* s, unsigned len = 0);
// The same hash with "A".."Z" folded to "a".."z" (column names, type words, name tables, file ids).
uint32_t hashStringInsensitive(const char* s, unsigned len = 0);
