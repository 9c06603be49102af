// The build of an atlas on the loader thread: records from the queued images,
// then one page at a time until every record has a place.
#include <algorithm>
#include <cstring>

#include "engine/assets/assetmanager.h"
#include "engine/assets/loader.h"
#include "engine/assets/nameoptions.h"
#include "engine/base/log.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/atlaspage.h"
#include "engine/render/deviceguard.h"
#include "engine/render/proxytexture.h"
#include "engine/render/surfacetexture.h"
#include "engine/render/textureatlasdata.h"
#include "platform/os/timer.h"

namespace KS50 {

namespace {

void DeferRelease(const TAssetRef& asset) {
    if (TAssetManager* manager = TAssetManager::Instance()) manager->DeferRelease(asset);
}

// Every pointer in pending was pushed by AddRecord as a TTextureImageInfo, so this downcast holds.
TTextureImageInfo* Record(TImageInfo* info) {
    return static_cast<TTextureImageInfo*>(info);
}

// A record of the image's size, placed at (0, 0) until it is packed.
std::unique_ptr<TTextureImageInfo> MakeRecord(const KString& name, int32_t width, int32_t height,
                                              const TTextureRef& source, bool noRotate) {
    // Only right and bottom are set, so the record's width and height equal the image's size until
    // packing moves it.
    auto record = std::make_unique<TTextureImageInfo>();
    record->right = width;
    record->bottom = height;
    record->sourceTexture = source;
    record->name = name;
    record->noRotate = noRotate ? 1 : 0;
    return record;
}

} // namespace

void TTextureImageInfo::Validate() {
    // A missing source counts as 0 by 0, so any rectangle with a nonzero right or bottom is
    // clamped to nothing.
    const int32_t width = sourceTexture ? sourceTexture->GetWidth() : 0;
    const int32_t height = sourceTexture ? sourceTexture->GetHeight() : 0;
    TRect& r = sourceRect;
    if (r.left >= 0 && r.top >= 0 && width >= r.right && height >= r.bottom) return;
    WriteLog(KString::Printf("Bad TTextureInfo [%s] sourceRect[%d,%d][%d,%d] sourceTexture %d,%d",
                             name.CStr(), r.left, r.top, r.right, r.bottom, width, height));
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
}

void TTextureAtlasData::FreeRecords() {
    for (TImageInfo*& record : pending) {
        delete Record(record);
        record = nullptr;
    }
    pending.clear();
    // Only the first record of each pair is owned; the second points at a record in pending or at
    // one already freed.
    for (const auto& [duplicate, first] : duplicates)
        delete duplicate;
    duplicates.clear();
}

bool TTextureAtlasData::Process() {
    // The mutex is held for the whole build, and this is what the atlas's destructor waits on.
    TMutexLock lock(&mutex);
    BuildTextures();
    // One page is built per pass until every record is placed. A pass cut short by the loader
    // stopping leaves its records pending, and this check then ends the loop.
    while (!IsLoaderStopping() && !pending.empty()) {
        BuildPage();
        AddProgress(2, 3);
    }
    if (IsLoaderStopping()) {
        WriteLog("TTextureAtlasData::Process: Error! Aborting the build!");
        return false;
    }
    // Animations look up their frame proxies only after every page exists. Each one leaves the
    // queue for finishedAnimations, which keeps a reference to it.
    while (!animations.empty()) {
        TAnimatedTextureRef animation = std::move(animations.front());
        animations.pop_front();
        animation->FindFrameProxies();
        finishedAnimations.push_back(std::move(animation));
        if (IsLoaderStopping()) return false;
    }
    // Units never reported, such as duplicate frames and the margins AddProgress holds back, are
    // settled here so that progress ends at exactly 1.
    done = total.load();
    return true;
}

void TTextureAtlasData::BuildTextures() {
    while (!textures.empty()) {
        TTextureRef texture = std::move(textures.front());
        textures.pop_front();
        // The texture loads on this thread, and a successful DoLoad is marked as loaded here.
        if (texture->GetLoadState() == kAssetNotLoaded && texture->DoLoad())
            texture->SetLoadState(kAssetLoaded);
        // A picture that did not load has nothing to place; its loader said why.
        if (texture->GetLoadState() == kAssetLoaded)
            AddRecord(MakeRecord(texture->GetName(), texture->GetWidth(), texture->GetHeight(),
                                 texture, texture->IsNoRotate()));
        if (IsLoaderStopping()) {
            WriteLog("TTextureAtlasData::BuildTextures: Aborting the build!");
            return;
        }
    }
    // Animations are read in place, not popped; Process drains them after the pages are built.
    for (const TAnimatedTextureRef& animation : animations) {
        if (animation->GetLoadState() == kAssetNotLoaded && animation->DoLoad())
            animation->SetLoadState(kAssetLoaded);
        if (animation->GetLoadState() == kAssetLoaded) BuildAnimationRecords(*animation);
        AddProgress(1, 2);
        if (IsLoaderStopping()) {
            WriteLog("TTextureAtlasData::BuildTextures: Aborting the build (second loop)!");
            return;
        }
    }
}

// A frame whose rectangle repeats an earlier frame's shares that frame's place.
void TTextureAtlasData::BuildAnimationRecords(TAnimatedTexture& animation) {
    const TTextureRef sheet = animation.GetSheet();
    // Without a sheet its frames were made before, by another atlas.
    if (!sheet) return;
    const int32_t count = animation.GetFrameCount();
    // The animation was counted as one image, and each further frame adds one unit for FillPage.
    // E.g. five frames add 4.
    total += count - 1;
    const KString base = StripNameOptions(animation.GetName());
    std::vector<TTextureImageInfo*> kept;
    for (int32_t i = 0; i < count; ++i) {
        const TRect rect = animation.GetFrameRect(i);
        auto record = MakeRecord(FrameTextureName(base, i), rect.Width(), rect.Height(), sheet,
                                 animation.IsNoRotate());
        record->sourceRect = rect;
        record->Validate();
        // Only frames that reached pending are compared, so a frame identical to one that
        // AddRecord refused is tried again and refused again.
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const TTextureImageInfo* k) {
            return k->sourceRect == record->sourceRect;
        });
        if (same != kept.end()) {
            // The duplicate's record moves into duplicates, which owns it, paired with the kept
            // record whose place it will share.
            duplicates.emplace_back(record.release(), *same);
            continue;
        }
        TTextureImageInfo* raw = record.get();
        if (AddRecord(std::move(record))) kept.push_back(raw);
    }
    // The frame records already hold their own reference to the sheet through sourceTexture.
    if (!animation.KeepsSurface()) DeferRelease(animation.TakeSheet());
}

bool TTextureAtlasData::AddRecord(std::unique_ptr<TTextureImageInfo> record) {
    if (!FitsAtlasPage(*record, GetMaxTextureSize())) {
        // It would never be placed: the build would go on for ever.
        WriteLog(KString::Printf("TTextureAtlasData: %s (%dx%d) fits no atlas page and is left out",
                                 record->name.CStr(), record->Width(), record->Height()));
        return false;
    }
    // From here pending owns the raw record, and FillPage or FreeRecords deletes it.
    pending.push_back(record.release());
    return true;
}

void TTextureAtlasData::BuildPage() {
    const int32_t maxSide = GetMaxTextureSize();
    TAtlasPageSize size = SizeAtlasPage(pending, maxSide);
    if (IsLoaderStopping()) return;
    // The first `placed` pending records are the packed ones; FillPage and the erase below both
    // rely on that order.
    const int32_t placed = PackAtlasPage(pending, maxSide, size);
    if (IsLoaderStopping()) return;
    AddProgress(1, 2);
    TTextureRef page;
    // Page creation is retried every millisecond until it succeeds or the loader stops.
    while (!(page = TSurfaceTexture::Create(size.width, size.height, true, TSurfaceTexture::kPlain,
                                            true, true))) {
        if (IsLoaderStopping()) return;
        platform::SleepMilliseconds(1);
    }
    pages.push_back(page);
    // The page is cleared so that any area no record covers holds 0.
    page->Clear();
    // A fill that stopped early leaves the page unsaved and pending unerased.
    if (!FillPage(page, placed)) return;
    SavePage(page);
    // The saved copy fills the page again after a device reset: once drawn,
    // the page needs no system copy of its own.
    static_cast<TSurfaceTexture&>(*page).GetData()->SetReloadedOnRestore();
    pending.erase(pending.begin(), pending.begin() + placed);
}

bool TTextureAtlasData::FillPage(const TTextureRef& page, int32_t placed) {
    for (int32_t i = 0; i < placed; ++i) {
        TTextureImageInfo* record = Record(pending[static_cast<size_t>(i)]);
        record->Validate();
        CopyRecord(*record, page);
        // The record gets its own proxy, then each duplicate waiting on it gets one with the same
        // page rectangle and the duplicate's name.
        MakeProxy(*record, *record, page);
        for (auto it = duplicates.begin(); it != duplicates.end();) {
            if (it->second != record) {
                ++it;
                continue;
            }
            MakeProxy(*it->first, *record, page);
            delete it->first;
            it = duplicates.erase(it);
        }
        delete record;
        pending[static_cast<size_t>(i)] = nullptr;
        AddProgress(1, 1);
        if (IsLoaderStopping()) return false;
    }
    return true;
}

void TTextureAtlasData::CopyRecord(const TTextureImageInfo& record, const TTextureRef& page) {
    TRect source = record.sourceRect;
    // A right of 0 means the whole image. A rotated record's size is its turned box on the page,
    // so the source swaps it back: a 30x10 image packed turned is 10 wide and 30 tall, which gives
    // the source {0, 0, 30, 10}.
    if (source.right == 0) {
        const int32_t w = record.Width(), h = record.Height();
        source = record.rotated ? TRect{0, 0, h, w} : TRect{0, 0, w, h};
    }
    if (!record.rotated) {
        record.sourceTexture->CopyPixels(record.left, record.top, &source, page);
        return;
    }
    // The manual lock and copy of a rotated record run under the frame mutex when there is one.
    TMutex* frameMutex = GetFrameMutex();
    if (frameMutex) frameMutex->Lock();
    CopyPixelsRotated(record.left, record.top, page, source, record.sourceTexture);
    if (frameMutex) frameMutex->Unlock();
}

void TTextureAtlasData::MakeProxy(const TTextureImageInfo& named, const TTextureImageInfo& placed,
                                  const TTextureRef& page) {
    const TRect rect{placed.left, placed.top, placed.right, placed.bottom};
    // The name drops the slow and proxyload options that AddImage added to textures. A duplicate
    // takes its own name but the placed record's rectangle.
    proxies.push_back(TProxyTexture::Create(RemoveNameOptions(named.name, "slow,proxyload"), rect,
                                            page, placed.rotated != 0));
}

void TTextureAtlasData::SavePage(const TTextureRef& page) {
    const int32_t width = page->GetWidth(), height = page->GetHeight();
    // The copy is zero-filled at full size first, so a page whose lock fails still has a saved
    // copy, all zeros, for Restore.
    std::vector<TColor32>& saved =
        savedPages.emplace_back(static_cast<size_t>(width) * height, TColor32());
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    if (!page->Lock(pixels, pitch, 1)) return;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&saved[static_cast<size_t>(y) * width], pixels + static_cast<size_t>(y) * pitch,
                    static_cast<size_t>(width) * sizeof(TColor32));
    page->Unlock();
}

void TTextureAtlasData::CopyPixelsRotated(int32_t dx, int32_t dy, const TTextureRef& page,
                                          const TRect& source, const TTextureRef& sourceTexture) {
    TColor32* from = nullptr;
    int32_t fromPitch = 0;
    if (!sourceTexture->Lock(from, fromPitch, 1)) return;
    const KString name = sourceTexture->GetName();
    const auto badRect = [&](const char* which) {
        WriteLog(KString::Printf("TTextureAtlasData::CopyPixelsRotated given bad %s rect. [%s]",
                                 which, name.CStr()));
    };
    int32_t w = source.Width(), h = source.Height();
    // Overhangs are logged and clamped, first to the source texture and then to the page. On the
    // page, the source width runs down w rows from dy and its height across h columns from dx.
    if (sourceTexture->GetWidth() < source.right) {
        badRect("source");
        w = sourceTexture->GetWidth() - source.left;
    }
    if (sourceTexture->GetHeight() < source.bottom) {
        badRect("source");
        h = sourceTexture->GetHeight() - source.top;
    }
    if (page->GetHeight() < dy + w) {
        badRect("dest");
        w = page->GetHeight() - dy;
    }
    if (page->GetWidth() < dx + h) {
        badRect("dest");
        h = page->GetWidth() - dx;
    }
    TColor32* to = nullptr;
    int32_t toPitch = 0;
    if (page->Lock(to, toPitch, 0)) {
        // A quarter turn counter-clockwise: source rows become page columns.
        for (int32_t i = 0; i < h; ++i)
            for (int32_t j = 0; j < w; ++j)
                to[static_cast<size_t>(dy + w - 1 - j) * toPitch + dx + i] =
                    from[static_cast<size_t>(source.top + i) * fromPitch + source.left + j];
        page->Unlock();
    }
    // The source stays locked until after the page copy, and it is unlocked even when the page
    // lock fails.
    sourceTexture->Unlock();
}

void TTextureAtlasData::AddProgress(int32_t units, int32_t margin) {
    // Keeps done short of total until Process sets it. E.g. with total 10 and margin 2, units are
    // added only while done is below 8.
    if (done < total - margin) done += units;
}

} // namespace KS50
