// Small network helpers of the client.
#pragma once

namespace Game {

// The dotted IPv4 address of a host name, in one static buffer overwritten by the next call, or
// null (logged).
char const* domain_lookup(char const* name);
// 1: the host stores integers little-endian, as the wire does.
int getHostByteOrder();
// ip in host byte order; true for 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16.
bool isInsideAddress(unsigned int ip);
// A malloc copy of size bytes (the caller frees it); null for a negative size.
void* memdup(void const* src, int size);

}  // namespace Game
