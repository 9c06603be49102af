#pragma once
// The state of one atlas build: the images waiting to become records, the
// records waiting for a page, the pages, their saved copies and the progress.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/kstring.h"
#include "engine/base/mutex.h"
#include "engine/render/rect.h"
#include "engine/render/rectanglepacker.h"
#include "engine/render/texture.h"

namespace KS50 {

class TAnimatedTexture;
using TAnimatedTextureRef = std::shared_ptr<TAnimatedTexture>;

// One image to place: its size, then its place on a page; where its pixels
// come from and the name its proxy takes.
class TTextureImageInfo : public TImageInfo {
public:
    ~TTextureImageInfo() override = default;

    // Logs a source rectangle outside the source texture and clamps it to it.
    void Validate();

    TTextureRef sourceTexture;
    TRect sourceRect; // a right of 0 is the whole image from (0, 0)
    KString name;
};

struct TTextureAtlasData {
    ~TTextureAtlasData() { FreeRecords(); }
    // Deletes the records still pending and the duplicates still waiting.
    void FreeRecords();

    // The build, on the loader thread; false when the loader is stopping.
    bool Process();
    // Turns the queued textures and animations into pending records.
    void BuildTextures();
    // Packs as many pending records as fit on one new page.
    void BuildPage();
    // The record goes to pending, unless no page could take it: false then.
    bool AddRecord(std::unique_ptr<TTextureImageInfo> record);
    // Copies the source rectangle turned a quarter counter-clockwise to (dx, dy).
    static void CopyPixelsRotated(int32_t dx, int32_t dy, const TTextureRef& page,
                                  const TRect& source, const TTextureRef& sourceTexture);
    // done += units while done < total - margin.
    void AddProgress(int32_t units, int32_t margin);

    std::deque<TTextureRef> textures;
    std::deque<TAnimatedTextureRef> animations;
    std::vector<TAnimatedTextureRef> finishedAnimations;
    std::vector<TTextureRef> proxies;
    std::vector<TImageInfo*> pending; // owned TTextureImageInfo records
    std::vector<std::pair<TTextureImageInfo*, TTextureImageInfo*>> duplicates; // owned first
    std::vector<TTextureRef> pages;
    std::vector<std::vector<TColor32>> savedPages;
    TMutex mutex;
    // Read by the main thread while the loader thread builds.
    std::atomic<int32_t> total{0};
    std::atomic<int32_t> done{0};
    std::atomic<uint8_t> building{0};

private:
    void BuildAnimationRecords(TAnimatedTexture& animation);
    // Copies and proxies the first `placed` pending records on the page; false
    // when the loader stopped it.
    bool FillPage(const TTextureRef& page, int32_t placed);
    void CopyRecord(const TTextureImageInfo& record, const TTextureRef& page);
    void MakeProxy(const TTextureImageInfo& named, const TTextureImageInfo& placed,
                   const TTextureRef& page);
    void SavePage(const TTextureRef& page);
};

} // namespace KS50
