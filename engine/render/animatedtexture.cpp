/*
 * Builds, caches, loads and draws animated textures whose frames are proxies onto one sheet image.
 * It also maps animation names carrying "?" options to their description files and folders. Get
 * checks that a description exists and that any "mask=" file resolves, then reuses a cached
 * instance; otherwise Create registers a new one with the asset manager and, unless "proxyload",
 * loads it. DoLoad reads the description, loads the sheet, then makes or finds the frame proxies.
 * All state lives in TAnimatedTextureData; many queries call EnsureLoaded first, so an unloaded
 * texture loads on demand. Drawing and sizing follow currentFrame, while Lock, Clear and Save
 * prefer the sheet.
 */
#include "animatedtexture.h"

#include "engine/assets/assetmanager.h"
#include "engine/base/matrix.h"
#include "engine/files/fileregistry.h"
#include "engine/render/drawparams.h"
#include "engine/render/proxytexture.h"
#include "engine/render/surfacetexture.h"
#include "engine/render/timeline.h"

namespace KS50 {

namespace {

bool FileExists(const KString& name) {
    // An empty name is refused before any path lookup.
    return !name.IsEmpty() && !ResolvePath(name, true).IsEmpty();
}

bool EndsWith(const KString& text, const char* suffix) {
    // Case-sensitive; FindAnimationSource lower-cases the name before calling this.
    const KString tail(suffix);
    return text.ByteLength() >= tail.ByteLength() &&
           text.Mid(text.Length() - tail.Length()) == tail;
}

// The option text of a name from its "?" on; empty without one.
KString OptionText(const KString& name) {
    // The "?" is kept: "walk.xml?norotate,image=a.png" gives "?norotate,image=a.png".
    const int32_t question = name.FindChar('?', 0, 0);
    return question < 0 ? KString() : name.Mid(question);
}

// The text after `key` up to the first of `stops` (or the end); empty when
// the key is absent.
KString OptionValue(const KString& options, const char* key, const char* stops) {
    // Example: options "?mask=m.png,keepsurface", key "mask=", stops ",": at is 1, start is 6, end
    // is 11, giving "m.png". Without a stop the length -1 takes the rest.
    const int32_t at = options.Find(key, 0, 0);
    if (at < 0) return KString();
    const int32_t start = at + KString(key).Length();
    const int32_t end = options.FindFirstOf(stops, start);
    return options.Mid(start, end < 0 ? -1 : end - start);
}

bool HasOption(const KString& options, const char* word) {
    // A plain substring search over the whole option text, leading "?" included.
    return options.Find(word, 0, 0) >= 0;
}

} // namespace

TTextureRef TAnimatedTexture::Get(const KString& name, bool now) {
    // The description check comes before the cache, so a name whose file is gone yields empty even
    // if an instance is cached.
    if (FindAnimationSource(name).IsEmpty()) return TTextureRef();
    if (TTextureRef cached = FindAnimatedTexture(name)) return cached;
    const KString options = OptionText(name);
    // A missing mask file refuses the name before anything is made or cached.
    if (HasOption(options, "mask=") &&
        ResolveTextureFileName(OptionValue(options, "mask=", ",")).IsEmpty())
        return TTextureRef();
    TTextureRef texture = Create(name, now);
    // Create skips loading under "proxyload"; EnsureLoaded then loads at once if nothing is loaded
    // yet.
    if (now) static_cast<const TAnimatedTexture&>(*texture).EnsureLoaded();
    return texture;
}

TTextureRef TAnimatedTexture::Create(const KString& name, bool now) {
    // Shared ownership must exist before loading, because MakeDefaultTimeline and LoadXml hand
    // timelines this texture through weak_from_this; a plain object would give them an empty
    // reference.
    auto texture = std::make_shared<TAnimatedTexture>(name);
    if (TAssetManager* manager = TAssetManager::Instance()) manager->Add(name, texture, true);
    const KString options = OptionText(name);
    TAnimatedTextureData& data = *texture->m_data;
    // The options are read once, here, from the name.
    data.keepSurface = HasOption(options, "keepsurface");
    data.noRotate = HasOption(options, "norotate");
    // The image name ends at the next "?" or ",".
    if (HasOption(options, "image=")) data.imageName = OptionValue(options, "image=", "?,");
    // With "proxyload" an atlas, or the first use, loads it.
    if (!HasOption(options, "proxyload")) texture->Load(now);
    return texture;
}

TAnimatedTexture::TAnimatedTexture(const KString& assetName)
    : m_data(std::make_unique<TAnimatedTextureData>()) {
    // m_data is allocated in the initializer and is never null afterwards.
    m_data->assetName = assetName;
}

TAnimatedTexture::~TAnimatedTexture() {
    // Releases a lock still held on the sheet or a frame texture.
    Unlock();
}

TClassId TAnimatedTexture::ClassId() {
    static const char token = 0;
    // The address of this function-local static is the class id that IsA compares.
    return &token;
}

void TAnimatedTexture::Release() {
    // Only the sheet is forwarded to; frame proxies are not touched here.
    if (m_data->sheet) m_data->sheet->Release();
}

void TAnimatedTexture::Restore() {
    if (m_data->sheet) m_data->sheet->Restore();
}

bool TAnimatedTexture::DoLoad() {
    // The current image and mask names are passed as overrides, so a name set through "image=" in
    // Create replaces the one in the description.
    if (!Load(m_data->imageName, m_data->maskName) || !LoadSheet()) return false;
    // Under "proxyload" the frame textures are left as they are (empty on a first load), so
    // drawing shows nothing until FindFrameProxies fills them.
    if (HasOption(OptionText(m_data->assetName), "proxyload")) return true;
    // Without a sheet the frames are an atlas's, made before.
    if (m_data->sheet)
        m_data->MakeFrameProxies();
    else
        m_data->FindFrameProxies();
    return true;
}

bool TAnimatedTexture::LoadSheet() {
    // When "<asset name>[0]" is already cached, the frames are taken as provided elsewhere and no
    // sheet is loaded; the sheet stays as it was.
    if (FindTexture(m_data->assetName + KString("[0]"))) return true;
    KString& image = m_data->imageName;
    // The options Load appended are split off and passed after the sheet's own. Example:
    // "hero.png?slow" becomes image "hero.png" and extra ",slow", giving "hero.png?noqueue,slow".
    // image is a reference, so imageName stays trimmed.
    const int32_t question = image.FindChar('?', 0, 0);
    const KString extra = question < 0 ? KString() : KString(",") + image.Mid(question + 1);
    if (question >= 0) image = image.Mid(0, question);
    const KString& folder = m_data->folder;
    const KString& mask = m_data->maskName;
    TTextureRef sheet;
    // With a mask the sheet is built with alpha; the path in the description's folder is tried
    // first, then the names as given.
    if (!mask.IsEmpty()) {
        const KString options = KString("?alpha,noqueue") + extra;
        sheet = TSurfaceTexture::CreateWithMask(folder + image + options, folder + mask, false);
        if (!sheet) sheet = TSurfaceTexture::CreateWithMask(image + options, mask, false);
    } else {
        const KString options = KString("?noqueue") + extra;
        sheet = TSurfaceTexture::CreateFromFile(folder + image + options, false);
        if (!sheet) sheet = TSurfaceTexture::CreateFromFile(image + options, false);
    }
    // Neither cached nor queued: loaded here, on this thread.
    if (!sheet || !sheet->DoLoad()) return false;
    // Marked loaded by hand, since DoLoad was called directly rather than through the asset queue.
    sheet->SetLoadState(kAssetLoaded);
    // Copied so HasAlpha still answers after TakeSheet.
    m_data->hasAlpha = sheet->HasAlpha();
    m_data->sheet = std::move(sheet);
    return true;
}

void TAnimatedTexture::MakeDefaultTimeline() {
    // One timeline over every frame, stored as "main", replacing any of that name.
    TKeyFramedAnimationRef timeline = BuildDefaultTimeline(m_data->FrameCount());
    timeline->SetTexture(weak_from_this().lock());
    m_data->timelines[KString("main")] = std::move(timeline);
}

// ---- drawing

void TAnimatedTexture::Draw(const TDrawParams& params) {
    // Frame -1 returns before EnsureLoaded, so a hidden texture does not trigger a load.
    if (m_data->currentFrame == -1) return;
    EnsureLoaded();
    // Checked again after loading: currentFrame defaults to 0, which is out of range when there
    // are no frames.
    if (!m_data->IsFrame(m_data->currentFrame)) return;
    const TAnimationFrame& frame = m_data->frames[static_cast<size_t>(m_data->currentFrame)];
    TDrawParams copy = params;
    // A pivot supplied by the caller wins over the frame's registration point.
    if (!(copy.flags & TDrawParams::kPivotOffset)) {
        copy.flags |= TDrawParams::kPivotOffset;
        copy.pivot = TVec2(static_cast<float>(frame.regX), static_cast<float>(frame.regY));
    }
    if (frame.HasTransform()) {
        const float* m = frame.transform;
        // The frame's transform acts first, in the sprite's own space.
        copy.transform =
            TMat3(m[0], m[1], 0.0f, m[2], m[3], 0.0f, m[4], m[5], 1.0f) * copy.transform;
    }
    copy.alpha *= frame.alpha;
    // Without frame textures (for example under "proxyload") nothing is drawn.
    if (const TTextureRef texture = CurrentFrameTexture()) texture->Draw(copy);
}

void TAnimatedTexture::DrawSprite(float x, float y, float alpha, float scale, float rotation,
                                  int32_t flags) {
    TDrawParams params(TVec2(x, y), alpha, scale, flags);
    // The rotation is applied to the transform after construction, before Draw adds the frame's
    // own transform.
    params.transform.Rotate(rotation);
    Draw(params);
}

// ---- the texture interface

void TAnimatedTexture::CopyPixels(int32_t x, int32_t y, const TRect* source,
                                  const TTextureRef& destination) {
    EnsureLoaded();
    // Unlike Lock, this always reads the current frame's texture, never the whole sheet.
    if (const TTextureRef texture = GetCurrentFrameTexture())
        texture->CopyPixels(x, y, source, destination);
}

bool TAnimatedTexture::Lock(TColor32*& pixels, int32_t& pitch, int32_t mode) {
    // One lock at a time. Lock does not load first, so an unloaded texture has no frames and
    // refuses.
    if (m_locked || !m_data->IsFrame(m_data->currentFrame)) return false;
    TTextureRef texture = m_data->sheet ? m_data->sheet : CurrentFrameTexture();
    if (!texture || !texture->Lock(pixels, pitch, mode)) return false;
    // Kept so Unlock reaches the same texture even if the frame or sheet changes meanwhile.
    m_locked = std::move(texture);
    return true;
}

void TAnimatedTexture::Unlock() {
    if (!m_locked) return;
    m_locked->Unlock();
    // Reset after unlocking, so a second Unlock does nothing.
    m_locked.reset();
}

int32_t TAnimatedTexture::GetWidth() const {
    EnsureLoaded();
    const int32_t index = m_data->currentFrame;
    // The size comes from the frame record, not from its texture.
    return m_data->IsFrame(index) ? m_data->frames[static_cast<size_t>(index)].width : 0;
}

int32_t TAnimatedTexture::GetHeight() const {
    EnsureLoaded();
    const int32_t index = m_data->currentFrame;
    return m_data->IsFrame(index) ? m_data->frames[static_cast<size_t>(index)].height : 0;
}

KString TAnimatedTexture::GetName() const {
    return m_data->assetName;
}

bool TAnimatedTexture::IsSlow() const {
    return m_data->sheet && m_data->sheet->IsSlow();
}

bool TAnimatedTexture::IsRenderTarget() const {
    return m_data->sheet && m_data->sheet->IsRenderTarget();
}

bool TAnimatedTexture::HasAlpha() const {
    // After TakeSheet the cached value from LoadSheet answers.
    return m_data->sheet ? m_data->sheet->HasAlpha() : m_data->hasAlpha;
}

void TAnimatedTexture::Clear() {
    if (const TTextureRef texture = m_data->sheet ? m_data->sheet : CurrentFrameTexture())
        texture->Clear();
}

bool TAnimatedTexture::Save(const KString& file, float quality) {
    const TTextureRef texture = m_data->sheet ? m_data->sheet : CurrentFrameTexture();
    return texture && texture->Save(file, quality);
}

bool TAnimatedTexture::IsRotated() const {
    const TTextureRef texture = CurrentFrameTexture();
    return texture && texture->IsRotated();
}

bool TAnimatedTexture::IsNoRotate() const {
    return m_data->noRotate;
}

bool TAnimatedTexture::GetSubRect(float[4], bool& rotated) const {
    // Reports no sub-rectangle and no rotation, whatever the frame.
    rotated = false;
    return false;
}

// ---- frames and timelines

int32_t TAnimatedTexture::GetFrameCount() const {
    EnsureLoaded();
    return m_data->FrameCount();
}

void TAnimatedTexture::SetCurrentFrame(int32_t index) {
    EnsureLoaded();
    // The range is checked after loading; -1 is accepted to hide the texture.
    if (index >= -1 && index < m_data->FrameCount()) m_data->currentFrame = index;
}

int32_t TAnimatedTexture::GetCurrentFrame() const {
    // Does not load; returns the stored index as it is.
    return m_data->currentFrame;
}

TRect TAnimatedTexture::GetFrameRect(int32_t index) const {
    EnsureLoaded();
    return m_data->IsFrame(index) ? m_data->frames[static_cast<size_t>(index)].Rect() : TRect();
}

TTextureRef TAnimatedTexture::GetCurrentFrameTexture() const {
    EnsureLoaded();
    return CurrentFrameTexture();
}

TTextureRef TAnimatedTexture::CurrentFrameTexture() const {
    // The -1 cast to size_t is harmless because IsFrame is tested first. The size test covers
    // frame textures shorter than the frames.
    const auto index = static_cast<size_t>(m_data->currentFrame);
    if (!m_data->IsFrame(m_data->currentFrame) || index >= m_data->frameTextures.size())
        return TTextureRef();
    return m_data->frameTextures[index];
}

void TAnimatedTexture::FindFrameProxies() {
    m_data->FindFrameProxies();
}

TKeyFramedAnimationRef TAnimatedTexture::GetTimeline(const KString& name) const {
    const auto found = m_data->timelines.find(name);
    return found == m_data->timelines.end() ? TKeyFramedAnimationRef() : found->second;
}

const std::map<KString, TKeyFramedAnimationRef>& TAnimatedTexture::GetTimelines() const {
    return m_data->timelines;
}

TTextureRef TAnimatedTexture::GetSheet() const {
    return m_data->sheet;
}

TTextureRef TAnimatedTexture::TakeSheet() {
    // Moved out, so GetSheet is empty afterwards and Lock, Clear and Save fall back to the current
    // frame's texture.
    return std::move(m_data->sheet);
}

bool TAnimatedTexture::KeepsSurface() const {
    return m_data->keepSurface;
}

void TAnimatedTexture::EnsureLoaded() const {
    // Only the not-loaded state forces a load; a requested or queued load is left alone. The
    // const_cast lets const getters load lazily.
    if (GetLoadState() == kAssetNotLoaded) const_cast<TAnimatedTexture*>(this)->LoadNow();
}

// ---- names

KString FindAnimationSource(const KString& name) {
    const int32_t question = name.FindChar('?', 0, 0);
    // Example: "Anims/Hero?norotate" gives base "anims/hero", and "anims/hero.xml?norotate" when
    // that file exists; the lower-casing shows in the result.
    KString base = question < 0 ? name : name.Mid(0, question);
    const KString options = question < 0 ? KString() : name.Mid(question);
    base.ToLower();
    // A lone ".anm" file stands for itself.
    if (EndsWith(base, ".anm") && FileExists(base)) return base + options;
    // A ".anm" name whose file is missing falls through and is looked for as "name.anm.xml".
    if (!EndsWith(base, ".xml")) base += KString(".xml");
    return FileExists(base) ? base + options : KString();
}

KString AssetFolder(const KString& name) {
    // Example: "data/anim/hero.xml?x" gives "data/anim/"; "hero.xml" gives the empty string. Both
    // separator kinds count.
    KString folder = OptionText(name).IsEmpty() ? name : name.Mid(0, name.FindChar('?', 0, 0));
    int32_t length = folder.Length();
    while (length > 0 && folder.At(length - 1) != '\\' && folder.At(length - 1) != '/')
        --length;
    return folder.Mid(0, length);
}

TTextureRef FindAnimatedTexture(const KString& name) {
    TAssetManager* manager = TAssetManager::Instance();
    TAssetRef asset = manager ? manager->Find(name) : TAssetRef();
    // An asset of another class under the same name yields empty.
    if (!asset || !asset->IsA(TAnimatedTexture::ClassId())) return TTextureRef();
    return std::static_pointer_cast<TTexture>(asset);
}

} // namespace KS50
