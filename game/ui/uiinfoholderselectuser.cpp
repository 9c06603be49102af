/*
 * Adds "textselectuser" to both factories, making a selectable-text record or style for it and
 * passing every other type to the base holder.
 */
#include "game/ui/uiinfoholderselectuser.h"

#include "game/ui/uitextselected.h"

namespace {
constexpr char kSelectUserType[] = "textselectuser";
} // namespace

std::unique_ptr<TUIBaseBox> TUIInfoHolderSelectUser::CreateElement(const std::string& type) {
    if (type == kSelectUserType) return std::make_unique<TUITextSelected>();
    return TUIInfoHolder::CreateElement(type);
}

std::unique_ptr<TUIStyle> TUIInfoHolderSelectUser::CreateStyle(const std::string& type) {
    if (type == kSelectUserType) return std::make_unique<TUISelectedTextStyle>();
    return TUIInfoHolder::CreateStyle(type);
}
