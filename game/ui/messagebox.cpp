/*
 * Each box loads its layout from a description file through the TFlyWindow base, then SetKeys
 * stamps the window id and puts the creator's caption and message keys on the named children. The
 * OK box always takes kWindowId (-1); the OK/Cancel box takes the id its creator passes.
 */
#include "game/ui/messagebox.h"

#include "game/ui/simpletextimage.h"

namespace {

// An empty key keeps the text the box's description gives the child: the
// caption a box shows when its creator names none.
void SetKeys(TMyWindow& box, int32_t id, const std::string& captionKey,
             const std::string& messageKey) {
    box.m_windowId = id;
    // A child that is missing or is not a TSimpleTextImage is skipped without error.
    for (const auto& [child, key] : {std::pair{"caption", &captionKey}, {"mess", &messageKey}})
        if (auto* text = dynamic_cast<TSimpleTextImage*>(box.FindChild(child));
            text && !key->empty())
            text->SetTextKey(*key);
}

} // namespace

TMessageBoxOkWindow::TMessageBoxOkWindow(TFlyWindowListener* listener,
                                         const std::string& captionKey,
                                         const std::string& messageKey)
    : TFlyWindow(true, "ui/mbok.xml", listener) {
    SetKeys(*this, kWindowId, captionKey, messageKey);
}

TMessageBoxOkCancelWindow::TMessageBoxOkCancelWindow(TFlyWindowListener* listener,
                                                     const std::string& captionKey,
                                                     const std::string& messageKey, int32_t id)
    : TFlyWindow(true, "ui/mbokcancel.xml", listener) {
    SetKeys(*this, id, captionKey, messageKey);
}
