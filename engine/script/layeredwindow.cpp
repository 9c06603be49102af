/*
 * Keeps one list per layer next to the base window's children, and a child may be in several
 * lists. AddChild files an accepted child into the current layer, or into every layer while the
 * current one is -1. RemoveChild takes it out of every list. SelectLayer hides all children
 * through a flag-clearing spider, marks the chosen layer's windows visible, and asks the window
 * manager to redraw.
 */
#include "layeredwindow.h"

#include "engine/script/windowmanager.h"
#include "engine/script/windowspiders.h"

namespace KS50 {

namespace {

bool EraseFrom(TQxLinkList<TWindow*>& list, TWindow* window) {
    for (auto it = list.Begin(); !(it == list.End()); ++it)
        if (*it == window) return list.Erase(it);
    return false;
}

} // namespace

TLayeredWindow::TLayeredWindow(uint32_t layerCount)
    : m_layerCount(layerCount), m_layers(new TQxLinkList<TWindow*>[layerCount]) {}

TWindow* TLayeredWindow::ClassId() {
    return reinterpret_cast<TWindow*>(&TLayeredWindow::ClassId);
}

TQxLinkList<TWindow*>* TLayeredWindow::Layer(int32_t index) const {
    if (index < 0 || static_cast<uint32_t>(index) >= m_layerCount) return nullptr;
    return &m_layers[index];
}

bool TLayeredWindow::AddChild(TWindow* child, bool activate) {
    if (!TWindow::AddChild(child, activate)) return false;
    // A child added while the current layer is -1 joins every list, so it shows whichever layer is
    // selected later.
    if (m_currentLayer == -1) {
        for (uint32_t i = 0; i < m_layerCount; ++i)
            m_layers[i].PushFront(child);
    } else if (TQxLinkList<TWindow*>* layer = Layer(m_currentLayer)) {
        layer->PushFront(child);
    }
    return true;
}

bool TLayeredWindow::RemoveChild(TWindow* child) {
    TWindow::RemoveChild(child);
    bool held = false;
    for (uint32_t i = 0; i < m_layerCount; ++i)
        held = EraseFrom(m_layers[i], child) || held;
    return held;
}

void TLayeredWindow::SelectLayer(int32_t index) {
    if (index == m_currentLayer) return;
    m_currentLayer = index;
    // The spider clears the visible flag on every child, including children that are in no layer
    // list.
    TWindowClearFlags hide(~static_cast<uint32_t>(kWindowVisible), false);
    ForEachChild(hide, false);
    // An index past the layers shows nothing rather than reading past them.
    if (TQxLinkList<TWindow*>* layer = Layer(index == -1 ? 0 : index))
        for (auto it = layer->Begin(); !(it == layer->End()); ++it)
            (*it)->SetFlags((*it)->GetFlags() | kWindowVisible);
    if (TWindowManager* manager = TWindowManager::Instance()) manager->Invalidate();
}

} // namespace KS50
