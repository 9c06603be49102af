#pragma once
// A one-line text entry, made by the "TextEdit" window type. So far it only
// keeps its text: nothing is typed, pasted or drawn.

#include "engine/script/text.h"

namespace KS50 {

class TTextEdit : public TText {
public:
    TTextEdit();

    // The creator of the "TextEdit" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TTextEdit"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TTextEdit::ClassId || TText::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
};

} // namespace KS50
