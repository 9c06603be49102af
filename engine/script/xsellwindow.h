#pragma once
// The cross-sell window, made by the "XSellWindow" window type: it draws
// nothing itself but fills in, hides and moves the named windows of its
// dialog from the cross-sell file, and opens the games' links. The Lua
// globals "SetupXSell" and "LaunchGameLink" act on the last one made.

#include <array>
#include <memory>

#include "engine/base/kstring.h"
#include "engine/script/window.h"

class TiXmlElement;

namespace KS50 {

class TLuaFunction;

class TXSellWindow : public TWindow {
public:
    static constexpr int32_t kLinkCount = 8; // link 8 is also the site link

    // Binds the two Lua globals to this window.
    TXSellWindow();

    // The creator of the "XSellWindow" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TXSellWindow"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TXSellWindow::ClassId || TWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    // The globals bound to this window do nothing from now on.
    ~TXSellWindow() override;
    // Reads "config" (the cross-sell file) and "autoexpand".
    void Init(TWindowStyle& style) override;

    // Fills the dialog from the cross-sell file; may be called again.
    void SetupXSell();
    // Opens link n, or link 8 for 0; other numbers open nothing.
    void LaunchGameLink(int32_t number);

private:
    // The number of games filled in.
    int32_t FillGames(const TiXmlElement& xsell);
    void FillGame(const TiXmlElement& game, int32_t number);
    void ReadSiteAndCentreTexts(const TiXmlElement& xsell);
    void HideWindow(const KString& name);
    void SetTextLabel(const KString& name, const KString& label);
    void Recentre(const KString& name);
    void BindGlobals();

    std::array<KString, kLinkCount> m_links;
    KString m_config;
    bool m_autoExpand = false;
    // The globals' closures, kept to unbind them when this window goes.
    std::unique_ptr<TLuaFunction> m_setupGlobal, m_launchGlobal;
};

} // namespace KS50
