#pragma once
// Preloads a set of assets that a Lua script describes: file names collected
// from the file registry by folder masks, with exclusions and per-folder
// options, queued on the background loader one by one, and marked groups
// packed into texture atlases. The loader keeps every asset and atlas it made
// referenced for as long as it lives.

#include <memory>
#include <set>

#include "engine/base/kstring.h"

namespace KS50 {

struct TAssetLoaderData;

// File names in KString order.
using TFileNameSet = std::set<KString>;

class TAssetLoader {
public:
    TAssetLoader();
    virtual ~TAssetLoader();
    TAssetLoader(const TAssetLoader&) = delete;
    TAssetLoader& operator=(const TAssetLoader&) = delete;

    // The next registered name after `previous` that begins with the mask
    // (names in deeper folders only when recursive); empty at the end.
    virtual KString GetNextFile(const KString& mask, const KString& previous, bool recursive);

    // Runs the Lua file in a fresh state with the loader's functions, then
    // hands the global table of that name to Load. False when the file fails
    // to load or run, or the name names no table.
    bool RunScript(const KString& file, const KString& table);
    // Ends an open atlas group, then queues every collected file.
    void Start();

    // Adds (or, with exclude, removes) every name the mask finds in the set
    // being collected: the open atlas group's, else the plain files.
    void AddFiles(const KString& mask, bool exclude, bool recursive);
    // Names that begin with the mask get the options.
    void SetFlags(const KString& mask, const KString& options);
    // The name with the options of every mask that is a prefix of it, longest
    // mask first, after "?" and then ",".
    KString ApplyFlags(const KString& name) const;
    // Atlas groups nest; the outermost named group names the atlas.
    void StartAtlas(const KString& name);
    // Builds the atlas when the outermost group ends.
    void EndAtlas();

private:
    std::unique_ptr<TAssetLoaderData> m_data;
};

// Removes the frames of every XML animation in the set: the names that begin
// with the animation's name without ".xml".
void DropAnimationFrames(TFileNameSet& set);

} // namespace KS50
