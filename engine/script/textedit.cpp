#include "textedit.h"

namespace KS50 {

TTextEdit::TTextEdit() : TText(false) {
    AddConstructionFlags(kWindowTextEntry);
}

TWindow* TTextEdit::ClassId() {
    return new TTextEdit();
}

} // namespace KS50
