#pragma once
// The effects a tool can run by name ("effect", "effectapply"). No effect kind
// is registered for tools, so every name answers null.

#include <string>

class DrawObject;

// A new effect of that name owned by the caller, or null.
DrawObject* FindToolEffect(const std::string& name);
