#pragma once
// Scene objects made by the exact "type" of their element.

#include <memory>
#include <string>

class TObject;

// A plain object for an empty type, "switcher", "hidden" and "timer" their
// kinds; null for any other type, whose element the reader then skips.
std::unique_ptr<TObject> CreateSceneObject(const std::string& type);
