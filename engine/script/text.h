#pragma once
// A window showing a label, made by the "Text" window type. So far it keeps
// the label as plain text: no styled text is drawn and no links work.

#include "engine/script/window.h"

namespace KS50 {

class TText : public TWindow {
public:
    // With `flag4`, the window flag 4 is set.
    explicit TText(bool flag4);

    // The creator of the "Text" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TText"; }
    bool IsA(TWindowCreator id) const override { return id == &TText::ClassId || TWindow::IsA(id); }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    // Reads "label", then the window's own keys.
    void Init(TWindowStyle& style) override;
    virtual void SetLabel(const KString& label);
    virtual KString GetLabel() const { return m_label; }

private:
    KString m_label;
};

} // namespace KS50
