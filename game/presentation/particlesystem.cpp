/*
 * Builds a particle effect from an INI file in a fixed order: the Main section, the emitter
 * sections, their textures, the shape sections, then the links from emitters to shapes. Sections
 * are matched by a substring of their names, so any name containing "Item" or "Line" counts. Each
 * frame, Update ages every emitter, then UpdateEmitters carries emitters along their shapes and
 * steps their particles. Emitters hold raw pointers into the shapes, so emitters are cleared
 * before shapes and their pointers are reset before the shapes are rebuilt.
 */
#include "particlesystem.h"

#include "game/support/inifile.h"
#include "game/objects/staticimage.h"

namespace {

// Substring test: "Item", "ItemA" and "FireItem2" all name emitters.
bool IsEmitterSection(const std::string& name) {
    return name.find("Item") != std::string::npos;
}

bool IsShapeSection(const std::string& name) {
    return name.find("Line") != std::string::npos;
}

// The shape of "Type" 0 to 3; none for any other value.
std::unique_ptr<LineBase> MakeShape(int32_t type) {
    switch (type) {
    case 0:
        return std::make_unique<LineCurve>();
    case 1:
        return std::make_unique<LineEllipse>();
    case 2:
        return std::make_unique<LineRect>();
    case 3:
        return std::make_unique<LineLines>();
    default:
        return nullptr;
    }
}

std::string StringKey(const IniSection& section, const char* key) {
    std::string value;
    section.GetString(key, "", value);
    return value;
}

} // namespace

ParticleSystem::~ParticleSystem() {
    // Emitters go first: they point into the shapes.
    emitters.clear();
    shapes.clear();
}

void ParticleSystem::Load(const std::string& path) {
    IniFile_t file;
    file.Load(path, true);
    if (file.SectionCount() == 0) return;
    ReadMain(file);
    emitters.clear();
    for (const auto& [name, section] : file.Sections()) {
        // try_emplace adds each ShapeName with an empty texture ref and never overwrites an entry,
        // so names from earlier loads stay in the map.
        const std::string shapeName = StringKey(section, "ShapeName");
        if (!shapeName.empty()) shapeNames.try_emplace(shapeName);
    }
    // LoadEmitterTextures needs the collected names, and LinkShapes must follow ReadShapes because
    // it indexes the rebuilt shape list.
    ReadEmitters(file);
    LoadEmitterTextures();
    ReadShapes(file);
    LinkShapes(file);
}

void ParticleSystem::ReadMain(const IniFile_t& file) {
    const auto main = file.Sections().find("Main");
    const IniSection empty;
    const IniSection& section = main != file.Sections().end() ? main->second : empty;
    x = IniGetFloat(section, "X", 0.0f);
    y = IniGetFloat(section, "Y", 0.0f);
    // Time defaults to 2 seconds and becomes the duration of every emitter's cycle.
    time = IniGetFloat(section, "Time", 2.0f);
}

void ParticleSystem::ReadEmitters(const IniFile_t& file) {
    for (const auto& [name, section] : file.Sections()) {
        if (!IsEmitterSection(name)) continue;
        auto emitter = std::make_unique<ParticlesFX>();
        emitter->Read(section);
        // Duration and position come from Main, so ReadMain must run first; every emitter starts
        // at (X, Y).
        emitter->duration = time;
        emitter->position = KS50::TVec2(x, y);
        emitters.push_back(std::move(emitter));
    }
}

void ParticleSystem::LoadEmitterTextures() {
    for (const auto& emitter : emitters) {
        EmitterSettings& settings = emitter->settings;
        emitter->texture = TextureByName(settings.image);
        // A zero width in textRect means the whole texture: a 64x32 texture gives textRect[2] = 64
        // and textRect[3] = 32; without a texture it stays 0.
        if (settings.textRect[2] == 0 && emitter->texture) {
            settings.textRect[2] = emitter->texture->GetWidth();
            settings.textRect[3] = emitter->texture->GetHeight();
        }
        const auto named = shapeNames.find(settings.shapeName);
        if (named != shapeNames.end()) emitter->shapeImage = named->second;
    }
}

void ParticleSystem::ReadShapes(const IniFile_t& file) {
    for (const auto& emitter : emitters)
        emitter->shape = nullptr;
    shapes.clear();
    for (const auto& [name, section] : file.Sections()) {
        if (!IsShapeSection(name)) continue;
        // Type defaults to 0 (curve); an unknown Type, or points that fail to parse, drops the
        // section, so later shapes shift down and LineIndex counts only the kept shapes.
        std::unique_ptr<LineBase> shape = MakeShape(section.GetInt("Type", 0));
        if (shape && shape->ParsePoints(StringKey(section, "Points")))
            shapes.push_back(std::move(shape));
    }
}

void ParticleSystem::LinkShapes(const IniFile_t& file) {
    // k walks the emitters in the same section order ReadEmitters used, so the k-th Item section
    // maps to emitters[k].
    size_t k = 0;
    for (const auto& [name, section] : file.Sections()) {
        if (!IsEmitterSection(name)) continue;
        ParticlesFX& emitter = *emitters[k++];
        const int32_t index = section.GetInt("LineIndex", -1);
        // An out-of-range LineIndex (default -1) leaves the emitter without a shape, and
        // TrMoveItems is then not read at all.
        if (index < 0 || static_cast<size_t>(index) >= shapes.size()) continue;
        emitter.moveParticles = section.GetInt("TrMoveItems", 0) == 1;
        emitter.shape = shapes[static_cast<size_t>(index)].get();
    }
}

void ParticleSystem::Restart(float newX, float newY) {
    for (const auto& emitter : emitters)
        emitter->Restart(newX, newY);
}

bool ParticleSystem::Update(float dt) {
    // finished starts true and is ANDed over the emitters, so a system without emitters reports
    // finished at once.
    finished = true;
    for (const auto& emitter : emitters) {
        emitter->Update(dt);
        finished = finished && emitter->IsFinished();
    }
    // Runs after every emitter's Update, so the shapes follow each emitter's fresh progress.
    UpdateEmitters(1.0f);
    return finished;
}

void ParticleSystem::UpdateEmitters(float unused) {
    (void)unused;
    for (const auto& emitter : emitters) {
        if (LineBase* shape = emitter->shape) {
            const float t = emitter->GetProgress();
            // MoveTo runs only when progress has changed; speed is the trajectory curve sampled at
            // that progress, e.g. t = 0.5 one second into a 2 s cycle.
            if (t != shape->t) {
                shape->speed = emitter->settings.trajectorySpeed.Evaluate(t);
                shape->MoveTo(t);
            }
            // The emitter is placed on the shape's point on every frame, even when the shape did
            // not move.
            emitter->SetPosition(static_cast<float>(shape->x), static_cast<float>(shape->y),
                                 emitter->moveParticles);
        }
        // Emitters without a shape stay where they are, but their particles still move.
        emitter->Move();
    }
}

void ParticleSystem::Draw() {
    for (const auto& emitter : emitters)
        emitter->Draw();
}
