/*
 * Looks up tool effects by name; every name, known or not, yields null.
 */
#include "tooleffects.h"

DrawObject* FindToolEffect(const std::string&) {
    return nullptr;
}
