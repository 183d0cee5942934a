// Where the model's outgoing records go: the network in the game, a recorder in tests, nothing in
// a replay. The application installs one; until then a record is dropped with a log line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Game {

class RequestSink {
public:
    virtual ~RequestSink() = default;
    // One whole record of `size` bytes, its header's length word already set to `size`.
    virtual void sendRequest(const void* record, size_t size) = 0;
};

// Drops every record without a word (a replay sends nothing).
class NullRequestSink final : public RequestSink {
public:
    void sendRequest(const void*, size_t) override {}
};

// The installed sink (not owned; null restores the default, which logs and drops).
RequestSink& requestSink();
void setRequestSink(RequestSink* sink);

// Sends a packed wire record (starting with its 4-byte header) through the installed sink, with
// the header's length word set to the record's size.
template <class Record>
void sendRecord(Record record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    static_assert(sizeof(Record) >= 4 && sizeof(Record) <= 0xFFFF);
    const uint16_t length = sizeof(Record);
    std::memcpy(&record, &length, sizeof length);
    requestSink().sendRequest(&record, sizeof record);
}

}  // namespace Game
