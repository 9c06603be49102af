#include "game/ui/messagebox.h"

#include "game/ui/simpletextimage.h"

namespace {

void SetKeys(TMyWindow& box, int32_t id, const std::string& captionKey,
             const std::string& messageKey) {
    box.m_windowId = id;
    for (const auto& [child, key] : {std::pair{"caption", &captionKey}, {"mess", &messageKey}})
        if (auto* text = dynamic_cast<TSimpleTextImage*>(box.FindChild(child)))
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
