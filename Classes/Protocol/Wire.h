// The frame every wire record starts with, the limits of a frame and the helpers the records
// share. Records are packed, little-endian, and their sizes are checked at compile time; incoming
// ones are read only through the network manager's checked reader, never by casting a buffer.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Protocol/MessageIds.h"

static_assert(std::endian::native == std::endian::little, "the wire and the host are little-endian");

namespace protocol {

#pragma pack(push, 1)

// Header of every message record: the frame length (written by the connection) and the id.
struct nullmsg {
    uint16_t len;  // 0
    uint16_t id;   // 2
};
static_assert(sizeof(nullmsg) == 4);

// A server address: ip (network order, 0: use the domain), domain, port (network order).
struct network_address {
    uint32_t ip;       // 0
    char domain[64];   // 4
    uint16_t port;     // 68
};
static_assert(sizeof(network_address) == 70);

// A record that is only its header (requests without arguments, replies that carry nothing).
struct header_only {
    nullmsg head;  // 0
};
static_assert(sizeof(header_only) == 4);

// A request of one unsigned 32-bit argument (a user id, mostly).
struct id_request {
    nullmsg head;    // 0
    uint32_t value;  // 4
};
static_assert(sizeof(id_request) == 8);

#pragma pack(pop)

// Frame limits: the length word counts the whole frame and is 16 bits.
inline constexpr unsigned kFrameHeader = 4;
inline constexpr unsigned kFrameMax = 65535;

// What a whole record must be to be sent or read as one: plain bytes that start with the header.
template <class R>
concept WireRecord = std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R> &&
                     requires(R r) {
                         { r.head } -> std::same_as<nullmsg&>;
                     } && offsetof(R, head) == 0 && sizeof(R) >= kFrameHeader && sizeof(R) <= kFrameMax;

// A zeroed record whose header carries `id` and 4 in the length word (the connection writes the
// real length).
template <WireRecord R>
R headed(MessageId id) {
    R r{};
    r.head.len = kFrameHeader;
    r.head.id = id;
    return r;
}

// The offset of a member inside its record.
template <class R, class T>
size_t fieldOffset(T R::*field) {
    static_assert(std::is_standard_layout_v<R> && std::is_trivially_copyable_v<R>);
    static constexpr R probe{};
    return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(probe.*field)) -
                               reinterpret_cast<const unsigned char*>(&probe));
}

// The bytes of a record before `field`: the least frame of a record whose tail may be cut.
template <class R, class T>
uint16_t sizeUpTo(T R::*field) {
    return static_cast<uint16_t>(fieldOffset(field));
}

}  // namespace protocol
