#pragma once
// A window that shows one of several layers of its children at a time (or
// all of them, layer -1). The layers list the children; the window owns them.

#include <cstdint>
#include <memory>

#include "engine/script/window.h"

namespace KS50 {

class TLayeredWindow : public TWindow {
public:
    explicit TLayeredWindow(uint32_t layerCount);

    static TWindow* ClassId();

    const char* GetClassName() const override { return "TLayeredWindow"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TLayeredWindow::ClassId || TWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    ~TLayeredWindow() override = default;
    // An accepted child also joins the current layer (every layer for -1).
    bool AddChild(TWindow* child, bool activate) override;
    // True when some layer held the child.
    bool RemoveChild(TWindow* child) override;

    // Hides every child, then shows the windows of the layer (layer 0 for -1).
    void SelectLayer(int32_t index);
    int32_t GetCurrentLayer() const { return m_currentLayer; }
    const TQxLinkList<TWindow*>& GetLayer(uint32_t index) const { return m_layers[index]; }

private:
    // The layer's list; null for an index outside the layers.
    TQxLinkList<TWindow*>* Layer(int32_t index) const;

    int32_t m_currentLayer = 0;
    uint32_t m_layerCount;
    std::unique_ptr<TQxLinkList<TWindow*>[]> m_layers;
};

} // namespace KS50
