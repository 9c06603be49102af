#include "dxtexturedata.h"

#include "platform/frame/framelayer.h"

namespace KS50 {

// Every texture is kept as 32-bit blue, green, red, alpha; a device must take that upload.
bool TDxTextureData::ChooseFormats(const platform::DeviceCaps& caps) { return caps.bgraUpload; }

} // namespace KS50
