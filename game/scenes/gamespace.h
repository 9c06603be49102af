#pragma once
// The base of every scene (rooms and pockets): its name and folder, its own
// sound table and music list, its effectors, the rooms beside it, the hint
// text, an accumulated time and a visit count, and the operations through
// which an application shell drives a scene, mostly empty here.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Layout_t;
class TBaseBuffer;
class TEffector;
class TObject;
class TTool;
class TiXmlElement;
struct TMySoundInfo;

class TGameSpace {
public:
    static constexpr int32_t kLeft = 0, kTop = 1, kRight = 2;
    // The room message that asks the shell to close the running mini-game.
    static constexpr const char* kCloseMiniGame = "closeminigame";
    static constexpr int32_t kCloseMiniGameDelay = 150;

    TGameSpace();
    // Deletes the effectors, then the sound records.
    virtual ~TGameSpace();
    TGameSpace(const TGameSpace&) = delete;
    TGameSpace& operator=(const TGameSpace&) = delete;

    // 0 here; rooms and pockets answer 1.
    virtual int32_t GetKind() { return 0; }
    // Time 0 and the mini-game closing flag cleared.
    virtual void Reset(bool release);
    virtual void LoadXmlState(TiXmlElement* element) { (void)element; }
    virtual void LoadBufferState(TBaseBuffer& buffer) { (void)buffer; }
    virtual void LoadFromFile(const std::string& path) { (void)path; }
    // Time 0; InitOnce at the first visit; the sounds marked "run" in id
    // order; then the music list to the scene sound manager.
    virtual void Enter();
    virtual void Leave() {}
    virtual void RunEntryActions() {}
    virtual void InitOnce() {}
    virtual std::string GetHintText() { return hintText; }
    // Marks the mini-game as closing and asks the shell to close it.
    virtual void CloseMiniGame();
    virtual void Draw() {}
    virtual void Update(float dt) { AddTime(dt); }
    virtual void AddTime(float dt) { time += dt; }
    virtual void SaveXmlState(TiXmlElement* element) { (void)element; }
    virtual void SaveBufferState(TBaseBuffer& buffer) { (void)buffer; }
    // Each answers whether the scene took the event; `tool` is the tool in hand.
    virtual bool OnMouseDown(int32_t x, int32_t y, TTool* tool);
    virtual bool OnMouseMove(int32_t x, int32_t y, TTool* tool);
    virtual bool OnMouseUp(int32_t x, int32_t y, TTool* tool);
    virtual void AfterLoad() {}
    virtual void ReleaseImages() {}
    virtual void ShowHint() {}
    virtual void NotifyOwner(int32_t value) { (void)value; }
    // "StartMusicNow" and the trimmed, non-empty names of "music".
    virtual void LoadMusic(TiXmlElement* element);
    // Looks every record's sound up again by its asset name.
    virtual void ReloadSounds();
    // A record per child "sound", stored under its id; a later one replaces
    // (and frees) an earlier one of the same id.
    virtual void LoadSound(TiXmlElement* element);
    virtual void StopSounds();
    virtual bool ShouldClose() { return false; }
    virtual void MoveBy(int32_t dx, int32_t dy) { (void)dx, (void)dy; }
    // Reads "folder" and "name" of the root's "Common" child; a file that does
    // not parse changes nothing.
    virtual void LoadCommon(const std::string& path);
    virtual TObject* GetHoveredObject() { return nullptr; }
    virtual TObject* GetObjectUnderCursor() { return nullptr; }
    virtual Layout_t* GetLayout() { return nullptr; }
    virtual void ClearEffects() {}
    // A new effector per child "effector", in file order.
    virtual void LoadEffector(TiXmlElement* element);

    // Plays the sound of that id from the start, looping unless its loop
    // count is 0; an unknown id does nothing.
    void PlaySound(const std::string& soundId);

    int32_t visits = 0; // saved as the state value "enc"
    std::string name;
    std::string hintText;         // for the object under the mouse
    std::string file;             // the path given to LoadCommon
    float time = 0.0f;            // seconds since the last Enter or Reset
    TGameSpace* parent = nullptr; // the scene that opened this pocket; null at the root
    bool miniGameClosing = false;
    bool measured = false; // a room has computed its objects' sizes
    std::map<std::string, std::unique_ptr<TMySoundInfo>> sounds;
    std::vector<std::string> music;
    bool startMusicNow = false;
    std::string folder;                        // objects load their images relative to it
    std::array<bool, 3> directions{};          // left, top, right
    std::array<std::string, 3> directionRooms; // the same order
    // Declared last so that they go first.
    std::vector<std::unique_ptr<TEffector>> effectors;
};
