/*
 * Checks decoded image sizes against the shared limits, and copies a fully encoded scratch file to
 * its target in one write.
 */
#include "engine/render/imagefile.h"

#include "engine/files/file.h"
#include "engine/files/fileapi.h"

namespace KS50 {

bool IsImageSizeAcceptable(uint32_t width, uint32_t height) {
    // Sides are checked before the product. For example, 16384 by 16384 passes both side checks,
    // but its 268,435,456 pixels exceed 4096 * 4096 and are refused.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           static_cast<uint64_t>(width) * height <= kMaxImagePixels;
}

bool WriteImageFile(const KString& name, TFile& scratch) {
    TFile target;
    if (!target.Open(name, kFileWrite)) return false;
    const int32_t size = scratch.Size();
    return FileWrite(&target, scratch.GetBuffer(), size) == size;
}

} // namespace KS50
