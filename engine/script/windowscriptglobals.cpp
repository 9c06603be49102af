// The window-script globals: their registration and the operations behind
// them. A window that is not found, or has the wrong class, makes a call do
// nothing; no global raises a Lua error of its own.

#include "windowscript.h"

#include <lua.hpp>

#include <memory>

#include "engine/base/settingsmap.h"
#include "engine/base/timer.h"
#include "engine/files/stringtable.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/script/button.h"
#include "engine/script/image.h"
#include "engine/script/labelkeys.h"
#include "engine/script/layeredwindow.h"
#include "engine/script/modalwindow.h"
#include "engine/script/scriptbinding.h"
#include "engine/script/text.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowstyle.h"
#include "engine/sound/sound.h"

namespace KS50 {

namespace {

// Each caller checks the result for null, so the globals do nothing when there is no platform
// manager.
TWindowManager* Manager() {
    return TWindowManager::Instance();
}

TModalWindow* TopModal() {
    TWindowManager* manager = Manager();
    return manager ? manager->GetTopModal() : nullptr;
}

TWindow* FindUnderTopModal(const KString& name) {
    // Searches only the top dialog's tree. Labels, bitmaps, positions, commands and image checks
    // all go through this lookup.
    TModalWindow* top = TopModal();
    return top ? top->FindWindow(name, -1) : nullptr;
}

// The window itself, else its tree without the dialogs stacked on it, so that
// each dialog of the modal chain is searched for its own windows.
TWindow* FindInOwnDialog(TWindow* window, const KString& name) {
    if (window->GetName() == name) return window;
    for (auto it = window->GetChildren().Begin(); !(it == window->GetChildren().End()); ++it) {
        // Skipping modal children stops the search at stacked dialogs. With root, then dialog A,
        // then dialog B on top, searching A covers A's own windows but not B, which the chain
        // visits on its own.
        if ((*it)->GetFlags() & kWindowModal) continue;
        if (TWindow* found = FindInOwnDialog(*it, name)) return found;
    }
    return nullptr;
}

// Each match along the modal chain, from the top dialog down to the root;
// the visit answers false to stop.
template <class F> void ForEachChainMatch(const KString& name, F&& visit) {
    // Walks from the top dialog through GetParent until null, searching each level's own tree.
    // When a name exists in both the top dialog and the root, the top dialog's window is found
    // first.
    for (TWindow* w = TopModal(); w; w = w->GetParent())
        if (TWindow* found = FindInOwnDialog(w, name))
            if (!visit(found)) return;
}

// The settings a script may not read: a secret and the code unlocking debug mode.
bool IsHiddenSetting(const KString& key) {
    return key == "encryptionkey" || key == "cheatcode";
}

KString GetConfig(const KString& key, const KString& fallback) {
    // A hidden key reads as the fallback, as if it were unset, and IsEnabled reports false for it.
    return IsHiddenSetting(key) ? fallback : GetSetting(key, fallback);
}

bool IsEnabled(const KString& key) {
    return !IsHiddenSetting(key) && GetSettingBool(key);
}

TMessage* CreateNamedMessage(int32_t type, const KString& name) {
    return new TMessage(type, name, nullptr);
}

} // namespace

void TWindowScript::RegisterGlobals() {
    using binding::BindFunction;
    using binding::BindMember;
    // GetConfig, IsEnabled and CreateNamedMessage bind free functions; the rest bind members on
    // this object. Those Lua functions therefore call into this script whenever the state runs
    // them.
    lua_State* state = GetLuaState();
    BindMember(state, "RandRange", this, &TWindowScript::RandRange);
    BindMember(state, "RandFloat", this, &TWindowScript::RandFloat);
    BindMember(state, "LoaderReset", this, &TWindowScript::LoaderReset);
    BindMember(state, "_Load", this, &TWindowScript::Load);
    BindMember(state, "_Unload", this, &TWindowScript::Unload);
    BindMember(state, "PostCreate", this, &TWindowScript::PostCreate);
    BindMember(state, "GetLabel", this, &TWindowScript::GetLabel);
    BindMember(state, "_RegisterHotkey", this, &TWindowScript::RegisterHotkey);
    BindMember(state, "SetLabel", this, &TWindowScript::SetLabel);
    BindMember(state, "TagHotKey", this, &TWindowScript::TagHotKey);
    BindMember(state, "_SetBitmap", this, &TWindowScript::SetBitmap);
    BindMember(state, "SetPosition", this, &TWindowScript::SetPosition);
    BindMember(state, "PlaySound", this, &TWindowScript::PlaySound);
    BindMember(state, "SetCommand", this, &TWindowScript::SetCommand);
    BindMember(state, "StripKeyFromLabel", this, &TWindowScript::StripKeyFromLabel);
    BindMember(state, "SetWindowName", this, &TWindowScript::SetWindowName);
    BindMember(state, "FillRect", this, &TWindowScript::FillRect);
    BindMember(state, "GetTimer", this, &TWindowScript::GetTimer);
    BindFunction(state, "GetConfig", &GetConfig);
    BindFunction(state, "IsEnabled", &IsEnabled);
    BindMember(state, "DoSelectLayer", this, &TWindowScript::DoSelectLayer);
    BindMember(state, "SetWindowVisible", this, &TWindowScript::SetWindowVisible);
    BindMember(state, "GetButtonToggleState", this, &TWindowScript::GetButtonToggleState);
    BindMember(state, "SetButtonToggleState", this, &TWindowScript::SetButtonToggleState);
    BindMember(state, "PopWindow", this, &TWindowScript::PopWindow);
    BindMember(state, "RealSetFocus", this, &TWindowScript::RealSetFocus);
    BindMember(state, "StringToClipboard", this, &TWindowScript::StringToClipboard);
    BindMember(state, "UpdateWindow", this, &TWindowScript::UpdateWindow);
    BindMember(state, "PushModal", this, &TWindowScript::PushModal);
    BindMember(state, "ClearModalChildren", this, &TWindowScript::ClearModalChildren);
    BindMember(state, "GetWindowDepth", this, &TWindowScript::GetWindowDepth);
    BindMember(state, "DoPopModal", this, &TWindowScript::DoPopModal);
    BindMember(state, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
    BindMember(state, "GenericCreate", this, &TWindowScript::GenericCreate);
    BindFunction(state, "CreateNamedMessage", &CreateNamedMessage);
    BindMember(state, "CreateCloseMessage", this, &TWindowScript::CreateCloseMessage);
    BindMember(state, "PostMessage", this, &TWindowScript::PostMessage);
    BindMember(state, "PostMessageToParent", this, &TWindowScript::PostMessageToParent);
    BindMember(state, "_GetString", this, &TWindowScript::GetString);
    BindMember(state, "_StartMovie", this, &TWindowScript::StartMovie);
    BindMember(state, "_IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    BindMember(state, "IsMovieReady", this, &TWindowScript::IsMovieReady);
    BindMember(state, "StopMovie", this, &TWindowScript::StopMovie);
    BindMember(state, "_GetMovieVariable", this, &TWindowScript::GetMovieVariable);
    BindMember(state, "_SetMovieVariable", this, &TWindowScript::SetMovieVariable);
    BindMember(state, "ImageLoaded", this, &TWindowScript::ImageLoaded);
    BindMember(state, "DestroyWindow", this, &TWindowScript::DestroyWindow);
    BindMember(state, "DoFitToChildren", this, &TWindowScript::DoFitToChildren);
}

int32_t TWindowScript::RandRange(int32_t low, int32_t high) {
    const auto& host = GetWindowHost();
    // Without a host generator, RandRange returns low and RandFloat returns 0, so the results are
    // fixed.
    return host.randRange ? host.randRange(low, high) : low;
}

float TWindowScript::RandFloat() {
    const auto& host = GetWindowHost();
    return host.randFloat ? host.randFloat() : 0.0f;
}

void TWindowScript::PostCreate(TLuaTable* table, const KString&) {
    // Works on the current parent, so it has to run before PopWindow takes that window off the
    // stack. The type-name argument is ignored.
    TWindow* parent = GetCurrentParent();
    if (!parent) return;
    TWindowStyle style(table);
    parent->PostChildrenInit(style);
}

// ---- labels and hot keys

KString TWindowScript::GetLabel(const KString& name) {
    TModalWindow* top = TopModal();
    if (!top) return KString();
    TWindow* window = top->FindWindow(name, -1);
    // Gives text instead of nil: a missing "ok" returns "ok_is_not_found", a window of another
    // class returns a similar marker, and no top dialog returns an empty string.
    if (!window) return name + "_is_not_found";
    if (auto* text = dynamic_cast<TText*>(window)) return text->GetLabel();
    if (auto* button = dynamic_cast<TButton*>(window)) return button->GetLabel();
    return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScript::RegisterHotkey(const KString& key, const KString& buttonName) {
    TModalWindow* top = TopModal();
    // An empty key, or no top dialog, registers nothing.
    if (!key.IsEmpty() && top) top->RegisterHotkey(key, buttonName);
}

void TWindowScript::SetLabel(const KString& name, const KString& label) {
    TWindow* window = FindUnderTopModal(name);
    // TText is tried before TButton; a window of neither class, or no window at all, is left
    // unchanged.
    if (auto* text = dynamic_cast<TText*>(window))
        text->SetLabel(label);
    else if (auto* button = dynamic_cast<TButton*>(window))
        button->SetLabel(label);
}

KString TWindowScript::TagHotKey(const KString& key, const KString& label, const KString&) {
    return UnderlineHotKey(key, label);
}

int TWindowScript::StripKeyFromLabel(lua_State* state) {
    KString key;
    // Reads the label from the stack top and returns two values: the label without its key marker,
    // and the key that SplitLabelKey split off.
    const KString label = SplitLabelKey(LuaToString(state, -1), key);
    LuaPushString(state, label);
    LuaPushString(state, key);
    return 2;
}

KString TWindowScript::GetString(const KString& label, const KString& a1, const KString& a2,
                                 const KString& a3, const KString& a4, const KString& a5) {
    // A leading '#' marks literal text, so "#Hello" returns "Hello" untranslated. Otherwise the
    // host's string table formats the label with up to five arguments, and without a table the
    // result is empty.
    if (label.At(0) == '#') return label.Mid(1);
    const auto& host = GetWindowHost();
    TStringTable* table = host.stringTable ? host.stringTable() : nullptr;
    return table ? table->GetString(label, a1, a2, a3, a4, a5) : KString();
}

// ---- windows of the top dialog

void TWindowScript::SetBitmap(const KString& name, const KString& image, float scale) {
    if (auto* bitmap = dynamic_cast<TImage*>(FindUnderTopModal(name)))
        bitmap->SetImage(TTexture::Get(image), scale);
}

void TWindowScript::SetPosition(const KString& name, int32_t x, int32_t y) {
    TWindow* window = FindUnderTopModal(name);
    if (!window) return;
    const TWindow* parent = window->GetParent();
    // x and y are resolved against the parent's width and height by ResolveAxis before MoveTo. A
    // window without a parent passes false and an extent of 0.
    const TAxisLayout across = ResolveAxis(x, window->GetWidth(), false, false, parent != nullptr,
                                           parent ? parent->GetWidth() : 0);
    const TAxisLayout down = ResolveAxis(y, window->GetHeight(), false, false, parent != nullptr,
                                         parent ? parent->GetHeight() : 0);
    window->MoveTo(across.position, down.position);
}

int TWindowScript::SetCommand(lua_State* state) {
    const KString name = LuaToString(state, 1);
    // Trims the stack to the name and the function, leaving the function on top for TLuaFunction.
    // When no button matches, the unique_ptr frees the function; otherwise the button's action
    // takes it.
    lua_settop(state, 2);
    auto function = std::make_unique<TLuaFunction>(state);
    if (auto* button = dynamic_cast<TButton*>(FindUnderTopModal(name)))
        button->SetAction(new TButton::LuaAction(function.release()));
    return 0;
}

bool TWindowScript::ImageLoaded(const KString& name) {
    auto* image = dynamic_cast<TImage*>(FindUnderTopModal(name));
    // False when the window is missing, is not an image, or has no texture yet.
    return image && image->GetTexture();
}

// ---- the modal chain

bool TWindowScript::SetWindowVisible(const KString& name, bool visible) {
    // Stops at the first match along the chain and returns whether there was one. Hiding a button
    // also calls its OnMouseLeave, and the manager is marked changed so it redraws.
    bool matched = false;
    ForEachChainMatch(name, [&](TWindow* window) {
        const uint32_t flags = window->GetFlags();
        window->SetFlags(visible ? flags | kWindowVisible : flags & ~kWindowVisible);
        if (!visible)
            if (auto* button = dynamic_cast<TButton*>(window)) button->OnMouseLeave();
        if (TWindowManager* manager = Manager()) manager->Invalidate();
        matched = true;
        return false;
    });
    return matched;
}

bool TWindowScript::GetButtonToggleState(const KString& name) {
    // Only the first match counts: if it is not a button, the answer is false even when a lower
    // dialog has a button of that name.
    bool on = false;
    ForEachChainMatch(name, [&](TWindow* window) {
        auto* button = dynamic_cast<TButton*>(window);
        on = button && button->GetToggleState();
        return false;
    });
    return on;
}

void TWindowScript::SetButtonToggleState(const KString& name, bool on) {
    // Unlike the getter, this toggles every match along the chain, because the visitor returns
    // true to continue.
    ForEachChainMatch(name, [on](TWindow* window) {
        if (auto* button = dynamic_cast<TButton*>(window)) button->SetToggleState(on);
        return true;
    });
}

int32_t TWindowScript::GetWindowDepth() {
    // Counts the levels from the top dialog through its parents. With the root and two pushed
    // dialogs, the count is 3; with no manager or dialog, it is 0.
    int32_t depth = 0;
    for (TWindow* w = TopModal(); w; w = w->GetParent())
        ++depth;
    return depth;
}

// ---- the parent stack and the dialog stack

void TWindowScript::SetWindowName(const KString& name) {
    if (TWindow* parent = GetCurrentParent()) parent->SetName(name);
}

void TWindowScript::DoSelectLayer(int32_t layer) {
    if (auto* layered = dynamic_cast<TLayeredWindow*>(GetCurrentParent()))
        layered->SelectLayer(layer);
}

void TWindowScript::PopWindow() {
    // The bottom entry, set by ResetParentStack, is never popped, so extra pops from a script
    // leave the base parent in place.
    if (m_parents.size() > 1) m_parents.pop_back();
}

void TWindowScript::RealSetFocus(const KString& name) {
    // Searches under the current parent, not the top dialog. An unknown name, or no parent, passes
    // null and so clears the focus.
    TWindow* parent = GetCurrentParent();
    if (TWindowManager* manager = Manager())
        manager->SetFocus(parent ? parent->FindWindow(name, -1) : nullptr);
}

void TWindowScript::UpdateWindow() {
    if (TWindowManager* manager = Manager()) manager->Invalidate();
}

KString TWindowScript::PushModal(const KString& name) {
    TWindowManager* manager = Manager();
    if (!manager) return KString();
    // The new dialog goes on top of the manager's stack. Its id string is returned so the script
    // can later pop it with DoPopModal; without a manager nothing is created and the string is
    // empty.
    auto* modal = new TModalWindow();
    modal->SetName(name);
    manager->PushModal(modal);
    return modal->GetIdString();
}

void TWindowScript::ClearModalChildren() {
    TModalWindow* top = TopModal();
    if (!top) return;
    // Empties the top dialog in place, so it can be refilled from new descriptions without a pop
    // and push. The tasks go first, then the children, then size and position return to zero.
    top->DestroyTasks();
    top->DeleteChildren();
    top->SetSize(0, 0);
    top->MoveTo(0, 0);
}

void TWindowScript::DoPopModal(const KString& name) {
    if (TWindowManager* manager = Manager()) manager->DoPopModal(name);
}

void TWindowScript::DestroyWindow(const KString& name) {
    TWindow* parent = GetCurrentParent();
    TWindow* window = parent ? parent->FindWindow(name, -1) : nullptr;
    TWindowManager* manager = Manager();
    // A window without a parent is left alone, as is any call made when no window matches or there
    // is no manager.
    if (!window || !window->GetParent() || !manager) return;
    // Dialogs leave through DoPopModal: the dialog stack would keep a deleted one.
    if (window->GetFlags() & kWindowModal) return;
    // Removes every parent-stack entry that is the window or lies inside it. This keeps later
    // creations from going under a window that is about to be deleted.
    std::erase_if(m_parents, [window](const TWindow* entry) {
        for (const TWindow* w = entry; w; w = w->GetParent())
            if (w == window) return true;
        return false;
    });
    // The window is detached before the deferred deletion, as SafeDestroyWindow requires.
    window->GetParent()->RemoveChild(window);
    manager->SafeDestroyWindow(window);
}

void TWindowScript::DoFitToChildren() {
    if (TWindow* parent = GetCurrentParent()) parent->FitToChildren();
}

// ---- messages

TMessage* TWindowScript::CreateCloseMessage() {
    TWindow* parent = GetCurrentParent();
    // The message is addressed by the current parent's id string; without a parent, the name is
    // empty.
    return new TMessage(kCloseWindow, parent ? parent->GetIdString() : KString(), nullptr);
}

int TWindowScript::PostMessage(lua_State* state) {
    return Post(state, false);
}

int TWindowScript::PostMessageToParent(lua_State* state) {
    return Post(state, true);
}

int TWindowScript::Post(lua_State* state, bool toParent) {
    TWindowManager* manager = Manager();
    // The first argument must convert to a message, or nothing is queued. The wrapper holds the
    // pushed copy of the Lua value, so at delivery the script gets its own value back.
    if (!manager || !ToMessage(state, 1)) return 0;
    lua_pushvalue(state, 1);
    auto* wrapper = new TLuaMessageWrapper(state);
    if (toParent) {
        TModalWindow* top = manager->GetTopModal();
        // Targets the window below the top dialog; with no top dialog the target stays null, and
        // the manager's fallback order decides who hears the message.
        wrapper->m_target = top ? top->GetParent() : nullptr;
    }
    manager->QueueMessage(wrapper);
    return 0;
}

// ---- platform services

void TWindowScript::PlaySound(const KString& name) {
    // A sound that cannot be found plays nothing.
    if (const TSoundRef sound = TSound::Get(name, true)) sound->Play(false, 0.0f);
}

void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* color) {
    TRenderer* renderer = TRenderer::Existing();
    if (!renderer) return;
    // Reads four numbers from each table, with a missing entry read as 0. For example, rect
    // {10,20,100,50} gives TRect{10,20,100,50}, and color gives four floats in table order.
    const TRect area{LuaNumberToInt(rect->GetNumber(1, 0)), LuaNumberToInt(rect->GetNumber(2, 0)),
                     LuaNumberToInt(rect->GetNumber(3, 0)), LuaNumberToInt(rect->GetNumber(4, 0))};
    const TColor fill(
        static_cast<float>(color->GetNumber(1, 0)), static_cast<float>(color->GetNumber(2, 0)),
        static_cast<float>(color->GetNumber(3, 0)), static_cast<float>(color->GetNumber(4, 0)));
    TWindowManager* manager = Manager();
    const TModalWindow* root = manager ? manager->GetRootScreen() : nullptr;
    // Drawing is clipped to the root screen's rect, or to a default TRect when there is no root,
    // and the clip is popped again afterwards.
    renderer->PushClipRect(root ? root->GetRect() : TRect{});
    renderer->FillRect(area, fill, TTextureRef());
    renderer->PopClipRect();
}

uint32_t TWindowScript::GetTimer() {
    return KS50::GetTimer();
}

bool TWindowScript::StringToClipboard(const KString& text) {
    const auto& host = GetWindowHost();
    // False when the host has no clipboard function or that function reports failure.
    return host.toClipboard && host.toClipboard(text);
}

} // namespace KS50
