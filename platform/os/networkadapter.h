#pragma once
// The hardware address of the machine's first network adapter.

#include <cstdint>
#include <vector>

namespace platform {

// The first adapter in name order that has a non-zero hardware address,
// loopback excluded; false when there is none.
bool FirstAdapterAddress(std::vector<uint8_t>& address);

} // namespace platform
