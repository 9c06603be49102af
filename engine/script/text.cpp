#include "text.h"

#include "engine/script/windowmanager.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

TText::TText(bool flag4) {
    if (flag4) AddConstructionFlags(kWindowFlag4);
}

TWindow* TText::ClassId() {
    return new TText(false);
}

void TText::Init(TWindowStyle& style) {
    const KString label = style.GetString("label", "");
    TWindow::Init(style);
    SetLabel(label);
}

void TText::SetLabel(const KString& label) {
    if (label == m_label) return;
    if (!m_label.IsEmpty())
        if (TWindowManager* manager = TWindowManager::Instance()) manager->Invalidate();
    m_label = label;
}

} // namespace KS50
