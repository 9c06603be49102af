/*
 * Defines, in one Lua chunk run on a script state, the globals that dialog scripts build on. These
 * are alignment bits, message-type numbers, string keys and shared state tables, plus functions
 * that build windows, resolve style tags, wait for messages and run modal dialogs and splash
 * screens. Builders such as Group, SetStyle or BeginGroup return closures that MakeDialog calls in
 * order. MakeDialog restores the default style afterwards, so style changes stay inside their
 * group. The modal helpers push a dialog, run its script file with dofile, wait for its
 * kModalClosed message and return the value given to ModalReturn.
 */
#include "windowframework.h"

#include <lua.hpp>

#include <cstring>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/script/luastackguard.h"
#include "engine/script/script.h"

namespace KS50 {

namespace {

// Kept as source: the chunk only defines globals, so parsing it once at
// start-up costs next to nothing.
constexpr const char* kFramework = R"LUA(
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8
kNoWrap = 16
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter
kPush = 0
kToggle = 1
kRadio = 2
kAllLayers = -1
kCenter = 80000
kMax = 160000
kDefault = 128
kTimePause = -1
kTimeDefault = -2
kUserMessageBase = 1000

kGeneric = 0
kCloseWindow = kGeneric + 1
kDefaultAction = kCloseWindow + 1
kButtonPress = kDefaultAction + 1
kPressAnyKey = kButtonPress + 1
kQuitNow = kPressAnyKey + 1
kModalClosed = kQuitNow + 1
kTextEditChanged = kModalClosed + 1
kCommandOnly = kTextEditChanged + 1
kSliderValChanged = kCommandOnly + 1
kSliderMouseUp = kSliderValChanged + 1
kSliderPageUp = kSliderMouseUp + 1
kSliderPageDown = kSliderPageUp + 1
kLowMemoryWarning = kSliderPageDown + 1

kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kSystemMode = "systemmode"
kCheatMode = "cheatmode"
kComputerId = "computerid"
kInstallKey = "installkey"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"
kRestartButton = "restartbutton"

idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gCurID = 100
gBeginGroup = 0
gDeferredCommand = nil
gReturnValue = nil
gClosedWindows = {}
gCommandQueue = {}
gMessageQueue = {}
gDialogTable = {}
gAnimData = {}

-- Building windows

function DoWindow(t)
    t.beginGroup = gBeginGroup
    gBeginGroup = 0
    GenericCreate(t)
    MakeDialog(t)
    PopWindow()
end

function MakeDialog(t)
    local style = gCurrentDefaultStyle
    if t.name and t.name ~= "" then SetWindowName(t.name) end
    for _, build in ipairs(t) do build() end
    typename = t.typename
    gCurrentDefaultStyle = style
    if typename then PostCreate(t, typename) end
end

function Creating(name, t) end

function SetBeginGroup() gBeginGroup = 1 end
function BeginGroup() return function() SetBeginGroup() end end
function Group(t) return function() MakeDialog(t) end end
function SelectLayer(layer) return function() DoSelectLayer(layer) end end
function FitToChildren() return function() DoFitToChildren() end end
function SetDefault(x) return function() end end
function CustomCreator(x) end

function DistributeX(n)
    divisor = n + 1
    d = {}
    for i = 1, n do d[i] = i / divisor * gDialogWidth end
    return d
end

function DistributeY(n)
    local positions = {}
    for i = 1, n do positions[i] = i / (n + 1) * gDialogHeight end
    return positions
end

function Color(r, g, b, a)
    if a then return {r / 255, g / 255, b / 255, a / 255} end
    return {r / 255, g / 255, b / 255, 1}
end

function FColor(r, g, b, a)
    if a then return {r, g, b, a} end
    return {r, g, b, 1}
end

function Push(x) table.insert(gParent, 1, x) end
function Pop() table.remove(gParent, 1) end

-- Styles

function SetDefaultStyle(s) gCurrentDefaultStyle = s end
function SetStyle(s) return function() SetDefaultStyle(s) end end

function AppendStyle(s)
    return function()
        s.parent = gCurrentDefaultStyle
        SetDefaultStyle(s)
    end
end

function ModifyStyle(s)
    return function()
        for k, v in pairs(s) do gCurrentDefaultStyle[k] = v end
    end
end

function PopStyle()
    return function()
        if gCurrentDefaultStyle.parent then SetDefaultStyle(gCurrentDefaultStyle.parent) end
    end
end

function GetTag(t, key, inChain)
    local value = t[key]
    if value ~= nil and value ~= false then return value end
    if inChain ~= true then return GetTag(gCurrentDefaultStyle, key, true) end
    if t.parent then return GetTag(t.parent, key, true) end
    return nil
end

-- Messages and waiting

function WaitForMessage(timeout, skipQueue)
    if not skipQueue and #gMessageQueue > 0 then
        message = table.remove(gMessageQueue)
        return message
    end
    local command
    message, command = HandleGetMessage(timeout)
    if command then
        gYieldResult = command()
        return WaitForMessage(timeout, skipQueue)
    end
    if #gCommandQueue > 0 then
        local queued = table.remove(gCommandQueue)
        gYieldResult = queued()
        if message then table.insert(gMessageQueue, message) end
        return WaitForMessage(timeout, skipQueue)
    end
    return message
end

function FlushMessages()
    while HandleGetMessage(1) do end
    gCommandQueue = {}
    gMessageQueue = {}
end

function Yield(...) return coroutine.yield(...) end

function WaitForCloseMessage(id)
    while true do
        local m = WaitForMessage()
        if m then
            gLastMessage = m
            if m.type == kModalClosed then
                if m.name == id then return end
                gClosedWindows[m.name] = true
            end
        end
        if gClosedWindows[id] then
            gClosedWindows[id] = nil
            return
        end
    end
end

function Pause(ms, anyKey)
    anyKey = anyKey or false
    local deadline = GetTimer() + ms
    while GetTimer() < deadline do
        local m = WaitForMessage(deadline - GetTimer(), true)
        if m then
            if anyKey and m.type == kPressAnyKey then return end
            table.insert(gMessageQueue, m)
        end
    end
end

function CloseWindow(rv)
    PostMessage(CreateCloseMessage())
    if rv ~= nil then ModalReturn(rv) end
end

function ModalReturn(v) gReturnValue = v end

-- Modal dialogs

local function TakeReturnValue()
    local value = gReturnValue
    gReturnValue = nil
    return value
end

function DoModal(file)
    local id = PushModal(file)
    ReadFile(file)
    DoFitToChildren()
    WaitForCloseMessage(id)
    return TakeReturnValue()
end

function DisplayDialog(t)
    local script = t[1]
    if script == nil or script == "" then
        DebugOut("DisplayDialog called with empty script; aborting")
        return
    end
    local id = PushModal(script)
    gDialogTable = t
    ReadFile(script)
    WaitForCloseMessage(id)
    return TakeReturnValue()
end

function DoMainWindow(file)
    PushModal(file)
    local depth = GetWindowDepth()
    ReadFile(file)
    DoFitToChildren()
    repeat gLastMessage = WaitForMessage() until GetWindowDepth() < depth
end

function SwapToModal(file)
    ClearModalChildren()
    ReadFile(file)
    DoFitToChildren()
end

function PopModal(name) DoPopModal(name) end
function ReadFile(file) return dofile(file) end

local function EndSplash(id)
    if inMovie == true then StopMovie() end
    PopModal(id)
end

function DisplaySplash(movie, image, ms)
    local id = PushModal("DisplaySplash")
    local translate = GetTag({}, "translate") or false
    local allowInput = GetTag({}, "allowInput") or false
    inMovie = StartMovie(movie, translate, allowInput)
    local deadline = GetTimer() + ms
    local disableAbort = GetTag({}, "disableAbort") or false
    if inMovie == false then
        local overlay = GetTag({}, "splashoverlay") or Group({})
        if image == nil then
            PopModal(id)
            return
        end
        MakeDialog{Bitmap{name = "splashimage", image = image, autoscale = true, overlay}}
        UpdateWindow()
        Pause(50)
        UpdateWindow()
        Pause(50)
    end
    if inMovie ~= true and ImageLoaded("splashimage") ~= true then return EndSplash(id) end
    while true do
        local m = WaitForMessage(1)
        if inMovie ~= true and GetTimer() > deadline then
            DebugOut("timeout!")
            return EndSplash(id)
        end
        if m then
            if m.type == kCloseWindow then
                DebugOut("message == kCloseWindow")
                return EndSplash(id)
            elseif m.type == kModalClosed and m.name == id then
                DebugOut("message == kModalClosed")
                return EndSplash(id)
            elseif m.type == kModalClosed then
                gClosedWindows[m.name] = true
            elseif disableAbort == false and m.type == kPressAnyKey then
                return EndSplash(id)
            end
        end
        if inMovie == true and IsMoviePlaying() == false then return EndSplash(id) end
    end
end

-- Movies: the engine calls run outside the coroutine

function StartMovie(movie, translate, allowInput)
    DebugOut("StartMovie: Movie:" .. tostring(movie) .. " Translate:" .. tostring(translate) ..
             "  AllowInput:" .. tostring(allowInput))
    gDeferredCommand = function() return _StartMovie(movie, translate, allowInput) end
    local r = Yield()
    DebugOut("StartMovie xResult = " .. tostring(r))
    return r
end

function IsMoviePlaying()
    gDeferredCommand = function() return _IsMoviePlaying() end
    return Yield()
end

function SetMovieVariable(name, value)
    gDeferredCommand = function() return _SetMovieVariable(name, value) end
    return Yield()
end

function GetMovieVariable(name, default)
    gDeferredCommand = function() return _GetMovieVariable(name, default) end
    return Yield()
end

-- Other functions

function SetFocus(name) RealSetFocus(name) end

function GetString(label, a1, a2, a3, a4, a5)
    local function text(a)
        if a == nil or a == false then return "" end
        return tostring(a)
    end
    return _GetString(label, text(a1), text(a2), text(a3), text(a4), text(a5))
end

function SetBitmap(name, image, scale)
    if scale == nil then scale = 1 end
    _SetBitmap(name, image, scale)
end

function SetState(key, value)
    if value == true then value = 1 elseif value == false then value = 0 end
    _SetState(tostring(key), tostring(value))
end

function RegisterHotkey(key, button)
    if key ~= nil and button ~= nil then _RegisterHotkey(key, button) end
end

-- Each closure keeps its own arguments; "args" names the last ones made.
function GetClosure(f, ...)
    local own = {...}
    args = own
    return function() return f(toparams(own)) end
end

function Load(file, group) _Load(file, group or "") end
function Unload(file, group) _Unload(file, group or "") end

do
    local pending = {}
    function DelayedUnload(file, group) table.insert(pending, {file, group}) end
    function Flush()
        for _, e in ipairs(pending) do Unload(e[1], e[2]) end
        pending = {}
    end
end

-- Animation scripts provide "thisAnim"

function Gosub(timeline, frame)
    table.insert(thisAnim.stack, thisAnim.current)
    thisAnim.switchtotimeline = timeline
    if frame then thisAnim.jumpto = frame end
end

function Returnsub()
    local e = table.remove(thisAnim.stack)
    if e == nil then
        _ALERT("Error! Animation stack empty, but Returnsub() was called!")
        return
    end
    thisAnim.switchtotimeline = e.a
    thisAnim.jumpto = e.kf + 1
end

function GotoFrame(frame) thisAnim.jumpto = frame end

function GotoTimeline(timeline, frame)
    thisAnim.timeline = timeline
    if frame then thisAnim.jumpto = frame end
end

-- Placeholders with fixed answers

function FB_GetScreenWidth() return 0 end
function FB_GetScreenHeight() return 0 end
function GetModalWindowTime() return 0 end
function GetGlobalIntPreference() return 0 end
function FB_GetTopModalWindow() return "" end
function IsModalWindowOpen() return false end
function Facebook_IsVersionTwo() return false end
function FB_SetState() end
function FBPauseAudio() end
function Facebook_PostNewsStream() end
function Facebook_PostPhoto() end
function Facebook_FriendList() end
function Facebook_TriggerMedalPopup() end
function Facebook_StartLogin() end
function Facebook_UpdateLogin() end
function Facebook_StopLogin() end
function Facebook_StartLogout() end
function Facebook_UpdateLogout() end
function Facebook_StopLogout() end
function Facebook_IsLoggedIn() end
function Facebook_SaveCurrentUser() end
function Facebook_LogoutCurrentUser() end
function Facebook_RemoveRequest() end
function SetGlobalIntPreference() end
function CommitQueuedSaves() end
)LUA";

} // namespace

// True once the chunk has both compiled and run; otherwise false after one log line. Running only
// assigns globals. Lua looks globals up at call time, so engine functions such as
// HandleGetMessage, PushModal or GenericCreate need to exist only when a script calls them, not
// when this runs. GetTag looks a key up in the given table, then in the current default style,
// then along that style's parent chain, treating false like nil. So GetTag({}, "translate") reads
// only the style chain.
bool RunWindowFramework(lua_State* state) {
    TLuaStackGuard guard(state);
    // Names the failed step in the log line; it stays "load" unless compiling succeeded.
    const char* phase = "load";
    // "gScreenInit" is the source name Lua puts in error messages for framework code. Message
    // types count up from kGeneric = 0, so kPressAnyKey is 4 and kModalClosed is 6. Alignment
    // values are bits: horizontal 0, 1, 2 and vertical 0, 4, 8, so kPushButtonAlignment is 1 + 4 =
    // 5. DistributeX(3) gives 1/4, 2/4 and 3/4 of gDialogWidth. Color divides 0..255 channels by
    // 255 with alpha defaulting to 1, while FColor takes 0..1 channels as given.
    int status = luaL_loadbuffer(state, kFramework, std::strlen(kFramework), "gScreenInit");
    // Zero is LUA_OK; any other status leaves an error value on top of the stack.
    if (status == 0) {
        phase = "run";
        // No arguments and no message handler, so an error yields only its message, without a
        // traceback. Running resets every table the chunk assigns, so a second run empties
        // gMessageQueue, gCommandQueue, gClosedWindows and the rest, and puts gCurID back to 100.
        // WaitForMessage returns the most recently stashed message unless skipQueue is set.
        // Otherwise it asks HandleGetMessage; if that hands back a command, it runs it and asks
        // again. Failing that, it runs one queued command, stashes the message and asks again.
        status = lua_pcall(state, 0, LUA_MULTRET, 0);
    }
    // Pause stashes the messages it skips, and WaitForCloseMessage records close messages for
    // other dialogs in gClosedWindows, so a later wait for those returns at once. The movie
    // functions only store a closure in gDeferredCommand and yield, so they work only inside a
    // coroutine and return whatever it is resumed with. DisplaySplash ends on its deadline when no
    // movie plays, on kCloseWindow, on its own kModalClosed, on kPressAnyKey unless the
    // disableAbort tag is set, or when the movie stops.
    if (status == 0) return true;
    // LuaToString reads the error value on top of the stack, left there by luaL_loadbuffer or
    // lua_pcall.
    WriteLog(Format("gScreenInit: failed to %s the window framework: %s", KString(phase),
                    LuaToString(state, -1)));
    // A run that fails part-way keeps the globals it assigned before the error.
    return false;
}

} // namespace KS50
