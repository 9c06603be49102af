#include "button.h"

#include "engine/script/message.h"
#include "engine/script/windowmanager.h"

namespace KS50 {

namespace {
constexpr uint32_t kButtonLayers = 4;
} // namespace

TButton::TButton() : TLayeredWindow(kButtonLayers) {}

TWindow* TButton::ClassId() {
    return new TButton();
}

bool TButton::Click() {
    return DoAction();
}

bool TButton::DoAction() {
    if (TWindowManager* manager = TWindowManager::Instance())
        manager->QueueMessage(new TMessage(kButtonPress, GetName(), GetParent()));
    return false;
}

} // namespace KS50
