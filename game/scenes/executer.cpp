#include "executer.h"

bool TExecuter::CanUseTool(TObject*, const std::string&) {
    return true;
}

bool TExecuter::OnObjectMouseDown(TObject*, int32_t, int32_t, TTool*) {
    return true;
}

bool TExecuter::OnObjectClicked(TObject*, int32_t, int32_t, int32_t) {
    return false;
}

bool TExecuter::OnObjectToolUsed(TObject*, int32_t, int32_t, TTool*) {
    return false;
}

bool TExecuter::Reserved() {
    return false;
}

bool TExecuter::OnObjectHover(TObject*, int32_t, int32_t, TTool*) {
    return false;
}

bool TExecuter::OnObjectMouseUp(TObject*, int32_t, int32_t, TTool*) {
    return false;
}

void TExecuter::OnObjectUpdate(TObject*, float) {}

// Stand-in until the objects' hint rules exist: no text.
std::string TExecuter::OnObjectMessage(TObject*, int32_t, int32_t, int32_t) {
    return std::string();
}

// Stand-in until the scenes' executers exist: none is registered.
TExecuter* FindExecuter(const std::string&) {
    return nullptr;
}
