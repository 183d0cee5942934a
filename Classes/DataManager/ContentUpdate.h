// Content update: MD5 digests of the local data files for the server, and the replacement files
// the server sends back (written into the writable copy of the data directory).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Game {

struct content_record {
    uint32_t fileid;     // 0 until the file was digested; then hashStringInsensitive(name)
    const char* name;    // null ends the table
    uint8_t digest[16];  // MD5 of the file as stored
};

// The largest file one content-update frame can carry (16-bit frame length less its head).
inline constexpr size_t kMaxContentFileSize = 65481;

// The 28 known data files (and the null row), process-wide.
content_record* get_content_record();

// Digests every known file of `dir` (writable copy first, else the resource; a missing file is
// logged and keeps its row as it was), then creates the writable copy of `dir`. Returns 1.
int generate_static_md5(const char* dir);

// True when `file` is one of the known data-file names (a bare name: no directory, no "..").
bool is_known_content_file(const char* file);

// Writes one replacement file into the writable copy of `dir`, through a temporary file and a
// rename, so a failed write leaves the old file. Refused (false, logged, nothing changed) when
// `file` is not a known bare data-file name, or `len` exceeds what the frame carried
// (`frameBytes`, the bytes of the frame after the file's size field) or kMaxContentFileSize.
bool recover_static_file(const char* dir, const char* file, const void* data, unsigned len,
                         size_t frameBytes = kMaxContentFileSize);

// Loads nothing; kept for the callers that expect it.
int loadAllTables(const char* dir);

}  // namespace Game
