#pragma once
// A named, cached sound asset: its file, its volume group and how its data is
// kept. Each Play makes a new instance, which the sound manager keeps fed
// until it is done.

#include <cstdint>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"
#include "engine/sound/sounddatasource.h"
#include "engine/sound/soundref.h"

namespace KS50 {

class TSound : public TAsset {
public:
    // The cached sound for the whole name, options included, whatever its
    // state; else a new one for the file the name resolves to, cached under
    // the whole name and loaded now or on the background loader. Options after
    // '?': "group=" with a number, and "inmemory". Empty when the name is
    // empty or no file exists (no message).
    static TSoundRef Get(const KString& name, bool loadNow);
    // A new sound for a resolved file name, cached under the cache name.
    static TSoundRef Create(const KString& cacheName, const KString& fileName, int32_t group,
                            bool inMemory);
    static TClassId ClassId();

    TSound(const KString& fileName, int32_t group, bool inMemory);

    const char* GetClassName() const override { return "TSound"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }
    bool IsKindOf(TClassId id) const override { return IsA(id); }
    // Makes the data source: streamed unless kept in memory.
    bool DoLoad() override;

    // A new playing instance (loading the sound first when needed); empty when
    // the sound failed to load.
    TSoundInstanceRef Play(bool looping, float fadeIn);
    // Stops every playing instance of this sound at once.
    void StopAll();
    // Seconds; loads the sound first when needed; 0 when it failed to load.
    float GetDuration();
    TSoundDataSourceRef GetDataSource() const { return m_dataSource; }
    KString GetName() const { return m_name; }
    int32_t GetGroup() const { return m_group; }
    bool IsInMemory() const { return m_inMemory; }

private:
    int32_t m_group;
    KString m_name;
    bool m_inMemory;
    TSoundDataSourceRef m_dataSource;
};

} // namespace KS50
