/*
 * All pockets share one close button held at file scope, made by the first pocket constructed from
 * the "closepocket" interface record and freed only by FreeCloseButton. The clip rectangle comes
 * from TRoom::AfterLoad, which measures the pocket's objects.
 */
#include "pocket.h"

#include <memory>

#include "engine/render/renderer.h"
#include "game/objects/object.h"
#include "game/scenes/roommessage.h"
#include "game/ui/mybutton.h"
#include "game/ui/uielements.h"
#include "game/ui/uiinfoholder.h"

namespace {

std::unique_ptr<TMyButton> g_closeButton;

void MakeCloseButton() {
    if (g_closeButton) return;
    auto* record = dynamic_cast<TUIMyButton*>(InterfaceInfo.Find("closepocket"));
    // A missing or non-button record leaves the button null, and the next pocket constructed tries
    // again.
    if (record) g_closeButton.reset(TMyButton::Create(*record, nullptr));
}

} // namespace

TPocket::TPocket(const std::string& pocketName) {
    name = pocketName;
    x = kPocketX;
    y = kPocketY;
    back.Load("textures/gui/pocket/back");
    MakeCloseButton();
}

TMyButton* TPocket::CloseButton() {
    return g_closeButton.get();
}

void TPocket::FreeCloseButton() {
    g_closeButton.reset();
}

void TPocket::Draw() {
    KS50::TRenderer* renderer = KS50::TRenderer::Instance();
    if (renderer)
        renderer->PushClipRect(
            KS50::TRect{pocketX, pocketY, pocketX + pocketWidth, pocketY + pocketHeight});
    for (const auto& object : objects)
        object->DrawSelf();
    if (renderer) renderer->PopClipRect();
    // Placed on every draw, so the back follows any change to x, y or the back offsets.
    back.SetPosition(x + backX, y + backY, false);
    back.Draw(1.0f);
    if (g_closeButton) g_closeButton->Draw();
}

bool TPocket::ShouldClose() {
    return IsMessageShown(closeFlag);
}

void TPocket::MoveBy(int32_t dx, int32_t dy) {
    for (const auto& object : objects)
        object->MoveBy(dx, dy);
}

void TPocket::PlaceExtras(TiXmlElement*) {
    // The button is shared, so each pocket that places its extras shifts it again by its own
    // offsets and position.
    if (g_closeButton)
        g_closeButton->SetPosition(g_closeButton->GetX() + backX + x,
                                   g_closeButton->GetY() + backY + y);
}
