/*
 * Implements TButton. Init reads style keys into flags, sounds, a mask, one image per layer and an
 * optional Lua command. Mouse events move m_state between normal, hover and pressed, and every
 * change goes through OnStateChanged, which plays the state's sound slot and selects its layer. A
 * mouse-up over a pressed button runs Click, which plays the press sound, has DoAction post the
 * close and button-press messages and run the action, then toggles. Mouse tracking starts when the
 * button leaves kNormal and stops when it returns.
 */
#include "button.h"

#include <lua.hpp>

#include "engine/script/image.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/message.h"
#include "engine/script/modalwindow.h"
#include "engine/script/text.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/script/windowspiders.h"
#include "engine/script/windowstyle.h"
#include "engine/sound/sound.h"

namespace KS50 {

namespace {

// Push buttons use layers 0 to 2 (normal, pressed, hover); toggle and radio buttons use 0 and 1
// for off and on, 2 and 3 for hover off and on.
constexpr uint32_t kButtonLayers = 4;
// A mask pixel with a colour channel above this reacts.
constexpr uint8_t kMaskThreshold = 19;

// Null without a window manager; callers then skip their script work.
TWindowScript* Script() {
    TWindowManager* manager = TWindowManager::Instance();
    return manager ? manager->GetWindowScript() : nullptr;
}

// Walks up the parents; false for a window no longer under the root screen, which is how DoAction
// tells that the action took the button out.
bool IsInsideRoot(const TWindow* window) {
    TWindowManager* manager = TWindowManager::Instance();
    const TWindow* root = manager ? manager->GetRootScreen() : nullptr;
    for (; window; window = window->GetParent())
        if (window == root) return true;
    return false;
}

// Without a window manager the message is deleted instead of queued.
void Post(TMessage* message) {
    if (TWindowManager* manager = TWindowManager::Instance())
        manager->QueueMessage(message);
    else
        delete message;
}

// Returns the name captured as the closure's upvalue when it was bound.
int ButtonName(lua_State* state) {
    lua_pushvalue(state, lua_upvalueindex(1));
    return 1;
}

// "GetButtonName" answers the name as a value: a name is never run as Lua.
void BindButtonName(const KString& name) {
    // Rebound before every Lua action, so "GetButtonName" gives the name of the button whose
    // action ran last.
    TWindowScript* script = Script();
    if (!script) return;
    lua_State* state = script->GetLuaState();
    LuaPushString(state, name);
    lua_pushcclosure(state, ButtonName, 1);
    lua_setglobal(state, "GetButtonName");
}

// An empty key gives an empty ref, which PlaySlot skips.
TSoundRef InMemorySound(const KString& name) {
    return name.IsEmpty() ? TSoundRef() : TSound::Get(name + "?inmemory", false);
}

} // namespace

// ---- actions

TButton::LuaAction::LuaAction(TLuaFunction* function) : m_function(function) {}

TButton::LuaAction::~LuaAction() = default;

void TButton::LuaAction::Do(TButton& button) {
    TWindowManager* manager = TWindowManager::Instance();
    lua_State* state = m_function ? m_function->GetState() : nullptr;
    // Nothing happens without a manager or a function with a state.
    if (!manager || !state) return;
    BindButtonName(button.GetName());
    // The stored function is pushed just before a new TLuaFunction is made from the state; that
    // new object, not m_function, goes to the manager with the message.
    m_function->PushValue(state);
    auto* command = new TLuaFunction(state);
    manager->OnScriptMessage(new TMessage(kCommandOnly, "LuaAction:" + button.GetName(), nullptr),
                             command);
}

// ---- construction and description

TButton::TButton() : TLayeredWindow(kButtonLayers) {
    SelectLayer(0);
}

TButton::~TButton() {
    // A non-normal state still holds mouse tracking, released here.
    if (m_state != kNormal) TrackMouse(false);
}

TWindow* TButton::ClassId() {
    return new TButton();
}

bool TButton::Activate() {
    SetState(kNormal);
    return true;
}

void TButton::Init(TWindowStyle& style) {
    TWindow::Init(style);
    const KString sound = style.GetString("sound", "");
    const KString rollover = style.GetString("rolloversound", "");
    const KString mask = style.GetString("mask", "");
    m_type = style.GetInt("type", kPush);
    const auto scale = static_cast<float>(style.GetNumber("scale", 1.0));
    uint32_t flags = 0;
    if (style.GetBool("sendToParent", false)) flags |= kWindowSendToParent;
    if (style.GetBool("beginGroup", false)) flags |= kWindowBeginGroup;
    if (style.GetBool("close", false)) flags |= kWindowClose;
    if (style.GetBool("default", false)) flags |= kWindowDefault;
    // m_type is already read, so "on" takes the radio path when the type is radio.
    if (style.GetBool("on", false)) SetToggleState(true);
    if (style.GetBool("cancel", false)) flags |= kWindowCancel;
    SetFlags(GetFlags() | flags);
    m_sounds[kPressed] = InMemorySound(sound);
    m_sounds[kHover] = InMemorySound(rollover);
    if (!mask.IsEmpty()) SetMask(TTexture::Get(mask));
    style.GetString("tooltip", "");
    ReadGraphics(style, scale);
    // Kept only when the value is a Lua function; anything else is freed with the unique_ptr, and
    // release hands a function over to the LuaAction.
    if (std::unique_ptr<TLuaFunction> command{style.GetFunction("command")}) {
        lua_State* state = command->GetState();
        command->PushValue(state);
        const bool isFunction = lua_isfunction(state, -1);
        lua_pop(state, 1);
        if (isFunction) SetAction(new LuaAction(command.release()));
    }
    SelectLayer(-1);
}

// One image per layer from "graphics"; an empty entry shows the previous
// entry's image in its layer too.
void TButton::ReadGraphics(TWindowStyle& style, float scale) {
    const std::unique_ptr<TLuaTable> graphics(style.GetTable("graphics"));
    if (!graphics) return;
    // Push buttons read three entries, toggle and radio buttons four.
    const int32_t count = m_type == kPush ? 3 : 4;
    int32_t flips = 0;
    if (style.GetBool("hflip", false)) flips |= TImage::kFlipHorizontal;
    if (style.GetBool("vflip", false)) flips |= TImage::kFlipVertical;
    const bool rotate = style.GetBool("rotate", false);
    TImage* last = nullptr;
    // With entries "a", "" and "c" on a push button, layers 0 and 1 both get the image of "a"
    // (named "image0") and layer 2 that of "c"; a leading empty entry leaves layer 0 empty.
    for (int32_t i = 0; i < count; ++i) {
        const KString name = graphics->GetString(i + 1, "");
        if (!name.IsEmpty()) {
            last = new TImage(true);
            last->SetImage(TTexture::Get(name), scale);
            last->SetName(KString::Printf("image%d", i));
            last->SetFlipFlags(flips);
            last->SetRotate(rotate);
        }
        SelectLayer(i);
        if (last) AddChild(last, false);
    }
    FitToChildren();
}

void TButton::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    // Shows the normal layer once the children exist.
    SetState(kNormal);
}

// ---- states

void TButton::SetState(int32_t state) {
    // Notifies even when the state is unchanged; SetToggleState and Toggle rely on this to
    // reselect the layer after m_toggle changes.
    const int32_t previous = m_state;
    m_state = state;
    OnStateChanged(state, previous);
}

void TButton::PlaySlot(int32_t slot) {
    // Silent for a slot out of range, a slot without sound, or an inactive window.
    if (slot < 0 || slot >= 4 || !m_sounds[slot] || !IsActive()) return;
    m_sounds[slot]->Play(false, 0.0f);
}

void TButton::OnStateChanged(int32_t state, int32_t previous) {
    // No sound when the state stays, on entering kPressed (Click plays the press sound) or on
    // leaving kClicked; normal to hover plays the rollover sound.
    if (state != previous && state != kPressed && previous != kClicked) PlaySlot(state);
    const int32_t on = m_toggle ? 1 : 0;
    if (m_type == kPush) {
        // The layer equals the state; kClicked selects none, so the previous layer stays.
        if (state >= kNormal && state <= kHover) SelectLayer(state);
    } else if (m_type == kToggle || m_type == kRadio) {
        // For a button that is on: normal shows layer 1, pressed layer 0, hover layer 3.
        if (state == kNormal) SelectLayer(on);
        if (state == kPressed) SelectLayer(1 - on);
        if (state == kHover) SelectLayer(2 + on);
    }
}

void TButton::SetToggleState(bool on) {
    // The spider walks the parent's children twice, pass 0 then pass 1, before this button's own
    // flag is set.
    if (m_type == kRadio && on && GetParent()) {
        TRadioButtonSpider spider(this);
        GetParent()->ForEachChild(spider, true);
        spider.m_pass = 1;
        GetParent()->ForEachChild(spider, true);
    }
    m_toggle = on;
    SetState(m_state);
    if (TWindowManager* manager = TWindowManager::Instance()) manager->Invalidate();
}

void TButton::Toggle() {
    m_toggle = !m_toggle;
    SetState(m_state);
}

// ---- the mask

void TButton::SetMask(const TTextureRef& texture) {
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    // A null or unreadable texture leaves the previous mask.
    if (!texture || !texture->LockRead(pixels, pitch)) return;
    m_maskWidth = texture->GetWidth();
    m_maskHeight = texture->GetHeight();
    m_mask.assign(static_cast<size_t>(m_maskWidth) * static_cast<size_t>(m_maskHeight), TColor32());
    // Copied row by row because a row's pitch, counted in pixels, can exceed the width.
    for (int32_t y = 0; y < m_maskHeight; ++y)
        for (int32_t x = 0; x < m_maskWidth; ++x)
            m_mask[static_cast<size_t>(y * m_maskWidth + x)] = pixels[y * pitch + x];
    texture->Unlock();
}

bool TButton::IsOutside(const TPoint& point) {
    const int32_t width = GetWidth(), height = GetHeight();
    // The point is scaled into mask coordinates: on a 200-wide button with a 100-wide mask, x =
    // 150 reads mask column 75.
    if (point.x >= 0 && point.x < width && point.y >= 0 && point.y < height) {
        // Inside the rectangle with no mask always counts as inside.
        if (m_mask.empty() || m_maskWidth <= 0 || m_maskHeight <= 0) return false;
        const auto mx = static_cast<int32_t>(static_cast<float>(point.x) /
                                             (static_cast<float>(width) / m_maskWidth));
        const auto my = static_cast<int32_t>(static_cast<float>(point.y) /
                                             (static_cast<float>(height) / m_maskHeight));
        if (mx < m_maskWidth && my < m_maskHeight) {
            const TColor32 pixel = m_mask[static_cast<size_t>(mx + m_maskWidth * my)];
            if (pixel.GetRed() > kMaskThreshold || pixel.GetGreen() > kMaskThreshold ||
                pixel.GetBlue() > kMaskThreshold)
                return false;
        }
    }
    // A point outside the rectangle, past the mask, or on a pixel whose three channels are all at
    // most the threshold ends up here.
    OnMouseLeave();
    return true;
}

// ---- the mouse

bool TButton::OnMouseDown(const TPoint& point) {
    // Hover already tracks, so tracking starts only from normal.
    if (m_state == kNormal) TrackMouse(true);
    SetState(kPressed);
    // Called for its side effect: a press on an unreactive mask pixel goes straight back to
    // normal.
    IsOutside(point);
    return true;
}

bool TButton::OnMouseMove(const TPoint& point) {
    // Leaving the shape has already ended hover inside IsOutside; the move is reported unhandled.
    if (IsOutside(point)) return false;
    if (m_state == kNormal) {
        SetState(kHover);
        TrackMouse(true);
    }
    return true;
}

bool TButton::OnMouseUp(const TPoint& point) {
    // A release without a press, or off the button, is taken but does nothing.
    if (m_state == kNormal || IsOutside(point)) return true;
    // A false Click has already left hover itself; a true one means the dialog is still on top, so
    // the button shows hover if it is still active.
    if (m_state == kPressed && !Click()) return true;
    if (IsActive())
        SetState(kHover);
    else
        OnMouseLeave();
    return true;
}

bool TButton::OnMouseLeave() {
    if (m_state != kNormal) TrackMouse(false);
    SetState(kNormal);
    return true;
}

// ---- pressing

bool TButton::Click() {
    // Announces the click without storing kClicked; Init sets no slot-3 sound and no layer matches
    // it, so only overrides react.
    OnStateChanged(kClicked, kPressed);
    PlaySlot(kPressed);
    // Toggles only when the button is still in the tree, and returns true only while its modal
    // parent is the top modal.
    if (!DoAction()) {
        if (m_type == kRadio) SetToggleState(true);
        if (m_type == kToggle) Toggle();
        TWindowManager* manager = TWindowManager::Instance();
        if (manager && manager->GetTopModal() == GetModalParent()) return true;
    }
    OnMouseLeave();
    return false;
}

bool TButton::DoAction() {
    TModalWindow* modal = GetModalParent();
    // A close button posts kCloseWindow for its dialog and leaves its name in "gReturnValue".
    if ((GetFlags() & kWindowClose) && modal) {
        Post(new TMessage(kCloseWindow, modal->GetIdString(), nullptr));
        if (TWindowScript* script = Script()) script->SetGlobalString("gReturnValue", GetName());
    }
    TWindowManager* manager = TWindowManager::Instance();
    TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
    const bool toParent = (GetFlags() & kWindowSendToParent) != 0;
    // With sendToParent the message goes to the top modal's parent (null with no modal), otherwise
    // to the button's parent.
    auto* press = new TMessage(kButtonPress, GetName(),
                               toParent ? (top ? top->GetParent() : nullptr) : GetParent());
    // Without an action the press message is always posted and the button counts as still in the
    // tree.
    if (!m_action) {
        Post(press);
        return false;
    }
    m_action->Do(*this);
    if (IsInsideRoot(this)) {
        Post(press);
        return false;
    }
    // Once the action took the button out, only a message sent to the parent is still posted; the
    // other is deleted.
    if (toParent)
        Post(press);
    else
        delete press;
    return true;
}

void TButton::SetAction(Action* action) {
    // The previous action is deleted by the reset.
    m_action.reset(action);
}

// ---- the label

void TButton::SetLabel(const KString& text) {
    // Nothing happens when no "label" child exists or it is not a text window.
    if (auto* label = dynamic_cast<TText*>(FindWindow("label", -1))) label->SetLabel(text);
}

KString TButton::GetLabel() {
    auto* label = dynamic_cast<TText*>(FindWindow("label", -1));
    return label ? label->GetLabel() : KString();
}

} // namespace KS50
