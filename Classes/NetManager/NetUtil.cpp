/*
 * Looks up hosts, tests addresses and copies memory; domain_lookup keeps its answer in a static
 * buffer, so two threads must not call it at once.
 */
#include "NetManager/NetUtil.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <bit>
#include <cstdlib>
#include <cstring>

#include <engine/log.h>

namespace Game {

char const* domain_lookup(char const* name) {
    static char buffer[32];
    if (name == nullptr) return nullptr;
    hostent* h = ::gethostbyname(name);
    if (h == nullptr) {
        engine::log("lookup domain:%s failure", name);
        return nullptr;
    }
    if (h->h_addrtype == AF_INET) {
        if (h->h_addr_list == nullptr || h->h_addr_list[0] == nullptr) return nullptr;
        if (inet_ntop(AF_INET, h->h_addr_list[0], buffer, sizeof buffer) == nullptr) return nullptr;
        return buffer;
    }
    if (h->h_addrtype == AF_INET6) {
        engine::log("NOT SUPPORT IPV6 ADDRESS FORMAT");
        return nullptr;
    }
    engine::log("UNKNOWN ADDRESS FORMAT");
    return nullptr;
}

int getHostByteOrder() { return std::endian::native == std::endian::little ? 1 : 0; }

bool isInsideAddress(unsigned int ip) {
    // The middle test compares the top 12 bits with 2753: 172.16 through 172.31 match, while
    // 172.32 gives 2754.
    return (ip >> 24) == 10 || (ip >> 20) == ((172u << 4) | 1u) || (ip >> 16) == ((192u << 8) | 168u);
}

void* memdup(void const* src, int size) {
    if (size < 0) return nullptr;
    // Zero bytes still allocate one, so null means only a negative size or no memory.
    void* p = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
    if (p && size > 0) std::memcpy(p, src, static_cast<size_t>(size));
    return p;
}

}  // namespace Game
