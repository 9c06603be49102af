// Arbitrary bytes imported as a ".dae" container, then the same document's
// images, effects and materials read as a scene would ask for them.

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/daefile.h"
#include "engine/core/daeimporter.h"
#include "engine/files/fileregistry.h"
#include "engine/files/xmlfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KS50::RegisterMemoryFile("fuzz.dae", data, size);
    const auto container = std::make_shared<KS50::TDaeFile>("fuzz.dae");
    container->DoLoad();
    TiXmlDocument document;
    if (KS50::LoadXmlDocument(document, "fuzz.dae") && document.RootElement()) {
        KS50::TDaeImporter importer("fuzz", document.RootElement(), KS50::KString());
        KS50::T3dEffectRef effect;
        importer.FindMaterialEffect("material", effect);
    }
    KS50::RegisterMemoryFile("fuzz.dae", nullptr, 0);
    return 0;
}
