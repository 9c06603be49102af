/*
 * Turns a sound name into a cached TSound and plays it. Get checks the asset cache under the whole
 * name, then splits the options after '?', resolves the file and creates and caches a new sound.
 * DoLoad builds the data source; Play, StopAll and GetDuration load on demand and hand instances
 * to the sound manager when one exists.
 */
#include "engine/sound/sound.h"

#include <cstdlib>

#include "engine/assets/assetmanager.h"
#include "engine/base/log.h"
#include "engine/sound/soundinstance.h"
#include "engine/sound/soundmanager.h"

namespace KS50 {

namespace {

// Without a '?' the defaults stay: group 0 and a streamed source.
struct TSoundOptions {
    KString baseName;
    int32_t group = 0;
    bool inMemory = false;
};

// "group=" reads digits up to the first non-digit, as atoi does.
TSoundOptions ParseOptions(const KString& name) {
    TSoundOptions options;
    const int32_t question = name.FindChar('?');
    if (question < 0) {
        options.baseName = name;
        return options;
    }
    options.baseName = name.Mid(0, question);
    // The option text keeps the '?'. For "boom?group=3&inmemory" the base name is "boom", the
    // search lands after "group=", atoi reads "3&inmemory" as 3, and inMemory is true.
    const KString text = name.Mid(question);
    const int32_t group = text.Find("group=", KStringFlags::IndexAfter);
    if (group >= 0) options.group = std::atoi(text.Mid(group).CStr());
    // "inmemory" counts anywhere after the '?', with or without a value.
    options.inMemory = text.Find("inmemory") >= 0;
    return options;
}

TSoundRef FindCached(const KString& name) {
    TAssetManager* manager = TAssetManager::Instance();
    const TAssetRef cached = manager ? manager->Find(name) : nullptr;
    // An asset cached under this name that is not a TSound counts as not cached.
    if (!cached || !cached->IsKindOf(TSound::ClassId())) return nullptr;
    return std::static_pointer_cast<TSound>(cached);
}

} // namespace

TSoundRef TSound::Get(const KString& name, bool loadNow) {
    if (name.IsEmpty()) return nullptr;
    // The cache key is the full name, so "boom" and "boom?group=1" are separate sounds with their
    // own data.
    if (TSoundRef cached = FindCached(name)) return cached;
    const TSoundOptions options = ParseOptions(name);
    const KString fileName = FindSoundFile(options.baseName);
    if (fileName.IsEmpty()) return nullptr;
    TSoundRef sound = Create(name, fileName, options.group, options.inMemory);
    // With loadNow, a sound already loading or loaded is not loaded again; only the not-loaded
    // state triggers LoadNow.
    if (!loadNow)
        sound->Load(false);
    else if (sound->GetLoadState() == kAssetNotLoaded)
        sound->LoadNow();
    return sound;
}

TSoundRef TSound::Create(const KString& cacheName, const KString& fileName, int32_t group,
                         bool inMemory) {
    auto sound = std::make_shared<TSound>(fileName, group, inMemory);
    if (TAssetManager* manager = TAssetManager::Instance()) manager->Add(cacheName, sound, false);
    return sound;
}

TClassId TSound::ClassId() {
    // The address of this function-local static is the class's identity token, unique per process;
    // the value is never read.
    static const char token = 0;
    return &token;
}

TSound::TSound(const KString& fileName, int32_t group, bool inMemory)
    : m_group(group), m_name(fileName), m_inMemory(inMemory) {}

bool TSound::DoLoad() {
    // The in-memory option picks the non-streamed source; failure is logged and marks the asset
    // failed.
    m_dataSource = CreateDataSource(m_name, !m_inMemory);
    if (m_dataSource) {
        SetLoadState(kAssetLoaded);
        return true;
    }
    WriteLog(KString::Printf("TSound Loader: No valid sound file found: %s", m_name.CStr()));
    SetLoadState(kAssetFailed);
    return false;
}

TSoundInstanceRef TSound::Play(bool looping, float fadeIn) {
    if (GetLoadState() == kAssetNotLoaded) LoadNow();
    if (GetLoadState() == kAssetFailed) return nullptr;
    // shared_from_this needs the sound to be owned by a shared_ptr, as Create's make_shared gives.
    auto instance = std::make_shared<TSoundInstance>(
        std::static_pointer_cast<TSound>(shared_from_this()), looping);
    instance->AttachOwner(instance);
    TSoundManager* manager = TSoundManager::Instance();
    // The group volume is set before Start so the first attenuation applied by the voice already
    // includes it; without a manager it is 1.
    instance->SetGroupVolume(manager ? manager->GetGroupVolume(m_group) : 1.0f);
    instance->Start(fadeIn);
    // The manager keeps the instance updated until it is done; without one, only the caller holds
    // it.
    if (manager) manager->AddInstance(instance);
    return instance;
}

void TSound::StopAll() {
    if (TSoundManager* manager = TSoundManager::Instance())
        manager->StopSound(std::static_pointer_cast<TSound>(shared_from_this()));
}

float TSound::GetDuration() {
    // Only a sound that is not loaded and has no source is loaded here; a failed one returns 0.
    if (GetLoadState() == kAssetNotLoaded && !m_dataSource) LoadNow();
    if (GetLoadState() == kAssetFailed || !m_dataSource) return 0.0f;
    return m_dataSource->GetDuration();
}

} // namespace KS50
