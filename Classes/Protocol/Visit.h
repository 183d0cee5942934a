// Records of a visit to another player's village. The request (0x0600) is an id_request with the
// visited user id; the visited village's stream reuses the home village's records.
#pragma once

#include "Protocol/Home.h"
#include "Protocol/Wire.h"
