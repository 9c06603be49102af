#pragma once
// The counted handle through which play lists and the sound system share
// sound entries and lists: the object is deleted when its last handle drops.

#include <memory>

template <typename T> using TCountedRef = std::shared_ptr<T>;
