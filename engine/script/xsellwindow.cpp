/*
 * Binds two Lua globals to the newest window as C closures whose one upvalue is the window
 * pointer, and nulls that upvalue in the destructor so a stale global does nothing. SetupXSell
 * loads the configured XML file, writes each gameinfo's description into the numbered "descrip"
 * text and its link into m_links, hides the unused numbered windows, and moves named windows so
 * their described corner becomes their centre. LaunchGameLink later opens one of the stored links
 * by its number.
 */
#include "xsellwindow.h"

#include <lua.hpp>
#include <tinyxml.h>

#include <cctype>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/xmlfile.h"
#include "engine/render/textgraphic.h"
#include "engine/script/luaobjectwrapper.h"
#include "engine/script/script.h"
#include "engine/script/text.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

namespace {

constexpr char kDefaultConfig[] = "xsell/xsell.xml";
constexpr char kDefaultLinkColor[] = "003cff";
// The windows whose described corner becomes their centre, after "xsellbutton1" to 7.
constexpr const char* kRecentredWindows[] = {"sitelogo", "quillonlogo", "gamesite"};
// Buttons 1 to 7 are recentred; the eighth numbered button is not.
constexpr int32_t kRecentredButtons = 7;

// The window bound to a global, as the closure's upvalue; null once it went.
TXSellWindow* BoundWindow(lua_State* state) {
    // After Unbind the upvalue is a null light userdata, which reads back as null.
    return static_cast<TXSellWindow*>(lua_touserdata(state, lua_upvalueindex(1)));
}

int SetupXSellThunk(lua_State* state) {
    if (TXSellWindow* window = BoundWindow(state)) window->SetupXSell();
    return 0;
}

int LaunchGameLinkThunk(lua_State* state) {
    // A missing or non-numeric argument reads as 0, which opens link 8.
    const int32_t number = LuaNumberToInt(lua_tonumber(state, 1));
    if (TXSellWindow* window = BoundWindow(state)) window->LaunchGameLink(number);
    return 0;
}

// Sets the global to a closure over the window and keeps a reference to it.
std::unique_ptr<TLuaFunction> BindGlobal(lua_State* state, const char* name, lua_CFunction thunk,
                                         TXSellWindow* window) {
    lua_pushlightuserdata(state, window);
    lua_pushcclosure(state, thunk, 1);
    // One copy becomes the global; the other stays on top for the returned TLuaFunction.
    lua_pushvalue(state, -1);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
    return std::make_unique<TLuaFunction>(state);
}

void Unbind(const std::unique_ptr<TLuaFunction>& closure) {
    lua_State* state = closure ? closure->GetState() : nullptr;
    if (!state) return;
    closure->PushValue(state);
    lua_pushlightuserdata(state, nullptr);
    // Upvalue 1 becomes null, so both thunks skip their call from then on; the global itself stays
    // set.
    lua_setupvalue(state, -2, 1);
    lua_pop(state, 1);
}

// Six hexadecimal digits, else the default link colour: the value goes into markup.
KString LinkColor(const char* color) {
    // The loop stops at the first non-hex character, so a terminator before six digits ends it
    // without reading further: "0a0b0c" passes, "0a0b" fails at index 4 and "0a0b0c0" fails on
    // color[6].
    bool valid = color != nullptr;
    for (int32_t i = 0; valid && i < 6; ++i)
        valid = std::isxdigit(static_cast<unsigned char>(color[i])) != 0;
    valid = valid && color[6] == '\0';
    return valid ? KString(color) : KString(kDefaultLinkColor);
}

KString Attribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? KString(value) : KString();
}

KString Numbered(const char* prefix, int32_t number) {
    return KString::Printf("%s%d", prefix, number);
}

} // namespace

// Each new window rebinds the globals to itself; an older window's destructor then nulls only its
// own closure, which is no longer the global.
TXSellWindow::TXSellWindow() : m_config(kDefaultConfig) {
    BindGlobals();
}

TWindow* TXSellWindow::ClassId() {
    return new TXSellWindow();
}

TXSellWindow::~TXSellWindow() {
    Unbind(m_setupGlobal);
    Unbind(m_launchGlobal);
}

void TXSellWindow::Init(TWindowStyle& style) {
    TWindow::Init(style);
    // Same default as the constructor, so a style without "config" keeps the standard file.
    m_config = style.GetString("config", kDefaultConfig);
    m_autoExpand = style.GetBool("autoexpand", false);
}

void TXSellWindow::SetupXSell() {
    TiXmlDocument document;
    // A missing file or a root other than xsell leaves games at 0, so every numbered description
    // and button is hidden.
    const TiXmlElement* xsell =
        LoadXmlDocument(document, m_config) ? document.FirstChildElement("xsell") : nullptr;
    const int32_t games = xsell ? FillGames(*xsell) : 0;
    if (xsell) ReadSiteAndCentreTexts(*xsell);
    // Hides the numbered windows past the last game: with 3 games, 4 to 8 are hidden.
    for (int32_t n = games + 1; n <= kLinkCount; ++n) {
        HideWindow(Numbered("descrip", n));
        HideWindow(Numbered("xsellbutton", n));
    }
    for (int32_t n = 1; n <= kRecentredButtons; ++n)
        Recentre(Numbered("xsellbutton", n));
    for (const char* name : kRecentredWindows)
        Recentre(name);
}

void TXSellWindow::LaunchGameLink(int32_t number) {
    if (number < 0 || number > kLinkCount) {
        WriteLog(Format("LaunchGameLink: there is no game link %d", number));
        return;
    }
    // Numbers 0 and 8 both map to index 7, the slot shared with the site link.
    OpenWebLink(m_links[number == 0 ? kLinkCount - 1 : number - 1]);
}

int32_t TXSellWindow::FillGames(const TiXmlElement& xsell) {
    int32_t games = 0, ignored = 0;
    for (const TiXmlElement* game = xsell.FirstChildElement("gameinfo"); game;
         game = game->NextSiblingElement("gameinfo")) {
        // Games after the eighth are counted for the log but not filled in.
        if (games == kLinkCount) {
            ++ignored;
            continue;
        }
        // Pre-increment gives 1-based numbers, matching the window names.
        FillGame(*game, ++games);
    }
    if (ignored) WriteLog(Format("%s: %d games beyond the eighth ignored", m_config, ignored));
    return games;
}

void TXSellWindow::FillGame(const TiXmlElement& game, int32_t number) {
    // The anchor's id is the matching button's name, such as "xsellbutton3" for game 3; without
    // link text the label is the description alone.
    KString label = Attribute(game, "description");
    const KString linkText = Attribute(game, "linktext");
    // The description is markup; the link text is shown as it is.
    if (!linkText.IsEmpty())
        label += KString(" <u><font color=\"") + LinkColor(game.Attribute("color")) + "\"><a id='" +
                 Numbered("xsellbutton", number) + "'>" + TTextGraphic::EscapeText(linkText) +
                 "</a></font></u>";
    SetTextLabel(Numbered("descrip", number), label);
    // A missing link attribute stores an empty link.
    m_links[number - 1] = Attribute(game, "link");
}

void TXSellWindow::ReadSiteAndCentreTexts(const TiXmlElement& xsell) {
    // Runs after FillGames, so a sitelink replaces the eighth game's link; without one, "gamesite"
    // is hidden and index 7 keeps what FillGames stored.
    if (const TiXmlElement* site = xsell.FirstChildElement("sitelink"))
        m_links[kLinkCount - 1] = Attribute(*site, "link");
    else
        HideWindow("gamesite");
    // Without a centertext element both labels keep their current text.
    if (const TiXmlElement* centre = xsell.FirstChildElement("centertext")) {
        SetTextLabel("centertext1", Attribute(*centre, "text1"));
        SetTextLabel("centertext2", Attribute(*centre, "text2"));
    }
}

void TXSellWindow::HideWindow(const KString& name) {
    if (TWindow* window = FindWindow(name, -1))
        window->SetFlags(window->GetFlags() & ~kWindowVisible);
}

void TXSellWindow::SetTextLabel(const KString& name, const KString& label) {
    TWindow* window = FindWindow(name, -1);
    // Windows of any other class are left unchanged.
    if (window && window->IsA(&TText::ClassId)) static_cast<TText*>(window)->SetLabel(label);
}

void TXSellWindow::Recentre(const KString& name) {
    TWindow* window = FindWindow(name, -1);
    if (!window) return;
    TRect rect = window->GetAbsoluteRect();
    // With autoexpand and a parent, the position is taken relative to the parent's absolute rect.
    if (m_autoExpand && window->GetParent()) {
        const TRect parent = window->GetParent()->GetAbsoluteRect();
        rect.left -= parent.left;
        rect.top -= parent.top;
    }
    // Moves back by half the size: a window at left 100 and 40 wide goes to 80.
    window->MoveTo(rect.left - window->GetWidth() / 2, rect.top - window->GetHeight() / 2);
}

void TXSellWindow::BindGlobals() {
    TWindowManager* manager = TWindowManager::Instance();
    TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
    lua_State* state = script ? script->GetLuaState() : nullptr;
    // Without a manager, script or state nothing is bound and both closures stay null, which makes
    // Unbind do nothing.
    if (!state) return;
    m_setupGlobal = BindGlobal(state, "SetupXSell", SetupXSellThunk, this);
    m_launchGlobal = BindGlobal(state, "LaunchGameLink", LaunchGameLinkThunk, this);
}

} // namespace KS50
