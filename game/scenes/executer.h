#pragma once
// An executer decides what a click or a tool use does to an object beyond
// its own action tables; one is shared by every object that names it.

#include <cstdint>
#include <string>

class TObject;
class TTool;

class TExecuter {
public:
    virtual ~TExecuter() = default;

    virtual bool CanUseTool(TObject* object, const std::string& toolId);
    // False refuses the press.
    virtual bool OnObjectMouseDown(TObject* object, int32_t x, int32_t y, TTool* tool);
    virtual bool OnObjectClicked(TObject* object, int32_t x, int32_t y, int32_t flag);
    virtual bool OnObjectToolUsed(TObject* object, int32_t x, int32_t y, TTool* tool);
    // Kept in its place so that the others keep theirs; objects never call it.
    virtual bool Reserved();
    virtual bool OnObjectHover(TObject* object, int32_t x, int32_t y, TTool* tool);
    virtual bool OnObjectMouseUp(TObject* object, int32_t x, int32_t y, TTool* tool);
    virtual void OnObjectUpdate(TObject* object, float seconds);
    // The hint text offered over the object.
    virtual std::string OnObjectMessage(TObject* object, int32_t x, int32_t y, int32_t flag);
};

// The executer registered under the name ("xo", "tool", "toolaftertool",
// "tooltool"), or null.
TExecuter* FindExecuter(const std::string& name);
