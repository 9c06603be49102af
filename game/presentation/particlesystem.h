#pragma once
// A particle effect read from an INI file under "particles/": its emitters
// (the "Item" sections) and the trajectory shapes (the "Line" sections) that
// carry them. The owner restarts it at a place, then updates and draws it
// every frame until it reports that it is finished.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "game/presentation/drawobject.h"
#include "game/presentation/linebase.h"
#include "game/presentation/particlesfx.h"

class IniFile_t;

class ParticleSystem : public DrawObject {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    // Reads the file at the virtual path; a missing file, or one without any
    // section, leaves the system as it was.
    void Load(const std::string& path);
    // Every emitter starts a new cycle at (x, y).
    void Restart(float x, float y);
    // Updates every emitter, then moves them; true once all have finished.
    bool Update(float dt) override;
    // Emitters in list order, later ones on top.
    void Draw() override;
    // Carries the emitters along their shapes, then moves their particles.
    void UpdateEmitters(float unused);

    float x = 0.0f, y = 0.0f;
    float time = 2.0f;
    std::vector<std::unique_ptr<ParticlesFX>> emitters;
    std::vector<std::unique_ptr<LineBase>> shapes;
    // Shape images by name; nothing attaches an image to a name.
    std::map<std::string, KS50::TTextureRef> shapeNames;

private:
    void ReadMain(const IniFile_t& file);
    void ReadEmitters(const IniFile_t& file);
    void LoadEmitterTextures();
    void ReadShapes(const IniFile_t& file);
    void LinkShapes(const IniFile_t& file);
};
