#pragma once
// An executer decides what a click or a tool use does to an object beyond
// its own action tables; one is shared by every object that names it, found
// by name in a fixed registry.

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
    // The hint text offered over the object: a wrong-tool text after a
    // refused tool, else its locked hint, its tool hint until a tool was
    // used, nothing while locked, else its hint.
    virtual std::string OnObjectMessage(TObject* object, int32_t x, int32_t y, int32_t flag);
};

// "tool": a click hands out the object's given tool of that click; the
// object goes once its clicks are used up.
class TGiveTool : public TExecuter {
public:
    bool OnObjectClicked(TObject* object, int32_t x, int32_t y, int32_t flag) override;
};

// "toolaftertool": a tool use hands out the given tool of that use, and the
// object goes.
class TGiveToolAfterTool : public TExecuter {
public:
    bool OnObjectToolUsed(TObject* object, int32_t x, int32_t y, TTool* tool) override;
};

// "tooltool": clicks and tool uses each hand out the given tool of their count.
class TToolToolExecuter : public TExecuter {
public:
    bool OnObjectClicked(TObject* object, int32_t x, int32_t y, int32_t flag) override;
    bool OnObjectToolUsed(TObject* object, int32_t x, int32_t y, TTool* tool) override;
};

// The executer registered under the name ("xo", "tool", "toolaftertool",
// "tooltool"), or null. The registry lives until exit.
TExecuter* FindExecuter(const std::string& name);
