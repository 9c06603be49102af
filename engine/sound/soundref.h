#pragma once
// Shared references to sounds and sound instances.

#include <memory>

namespace KS50 {

class TSound;
class TSoundInstance;

using TSoundRef = std::shared_ptr<TSound>;
using TSoundInstanceRef = std::shared_ptr<TSoundInstance>;

} // namespace KS50
