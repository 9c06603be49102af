#pragma once
// Filters and hears a text field; "id" is the field's description id. By
// default every key and character is let in and every change is kept.

#include <string>

class TMyEditListener {
public:
    virtual ~TMyEditListener() = default;
    // No field calls it.
    virtual void Reserved1(int /*id*/, int /*value*/) {}
    // The Enter key was pressed.
    virtual void OnEnter(int /*id*/, const std::u16string& /*text*/) {}
    // False keeps the key from the field.
    virtual bool AcceptKey(int /*id*/, int /*key*/) { return true; }
    // False keeps the character out.
    virtual bool AcceptChar(int /*id*/, int /*character*/) { return true; }
    // Asked with the new text after each handled key; false undoes the key.
    virtual bool Validate(int /*id*/, const std::u16string& /*text*/) { return true; }
    // No field calls it.
    virtual bool Reserved2(int /*id*/, int /*value*/) { return true; }
};
