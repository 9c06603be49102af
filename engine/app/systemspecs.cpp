// The system specs report: what the rendering context offers, and the
// machine report a "collectspecs" run may have left in the user folder.

#include "engine/app/platformdata.h"

#include <tinyxml.h>

#include "engine/app/platform.h"
#include "engine/base/format.h"
#include "engine/files/xmlfile.h"
#include "platform/frame/framelayer.h"

namespace KS50 {

namespace {

// Appends <name>value</name> under root, which takes ownership of the new element and its text
// through LinkEndChild.
void AddEntry(TiXmlElement& root, const char* name, const KString& value) {
    auto* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(value.CStr()));
    root.LinkEndChild(element);
}

void AddDeviceEntries(TiXmlElement& root) {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    // Without a device only the NoDX9 entry is written and no capability is read.
    if (!frame.HasDevice()) {
        AddEntry(root, "NoDX9", "OpenGL context not created or couldn't be made");
        return;
    }
    const platform::DeviceCaps& caps = frame.GetDeviceCaps();
    // The one maximum size is written as both sides, e.g. 4096 gives 4096x4096.
    AddEntry(root, "MaxTextureSize", Format("%dx%d", caps.maxTextureSize, caps.maxTextureSize));
    const int32_t shaderVersion = ShaderVersionOf(caps);
    // Both shader masks carry the same version value, written in hex.
    AddEntry(root, "PixelShaderMask", Format("%x", shaderVersion));
    AddEntry(root, "VertexShaderMask", Format("%x", shaderVersion));
    AddEntry(root, "MaxSimultaneousTextures", Format("%d", caps.maxTextureUnits));
    AddEntry(root, "Vendor", caps.vendor.c_str());
    AddEntry(root, "Renderer", caps.renderer.c_str());
    AddEntry(root, "Version", caps.version.c_str());
    AddEntry(root, "ShadingLanguage", caps.shadingLanguage.c_str());
}

// Adds a child of the same name holding the element's first child's value, or "none".
void CopyElement(TiXmlElement& root, const TiXmlElement* parent, const char* name) {
    // A section missing from the report arrives as a null parent, so each of its names is skipped.
    const TiXmlElement* element = parent ? parent->FirstChildElement(name) : nullptr;
    if (!element) return;
    const TiXmlNode* child = element->FirstChild();
    // An element with no child, such as an empty tag, still gets an entry reading none.
    AddEntry(root, name, child ? child->Value() : "none");
}

void CopyMachineReport(TiXmlElement& root) {
    // Only a machine that made the report has one.
    constexpr char kReportFile[] = "user:dxdiag.xml";
    TiXmlDocument report;
    // No report file, or one that fails to load, adds nothing.
    if (!FileExists(kReportFile) || !LoadXmlDocument(report, kReportFile)) return;
    // TiXmlHandle chains pass through missing elements and yield null only at ToElement, so a
    // report lacking a section reaches CopyElement as a null parent.
    const TiXmlHandle top = TiXmlHandle(&report).FirstChildElement("DxDiag");
    const TiXmlElement* system = top.FirstChildElement("SystemInformation").ToElement();
    for (const char* name : {"MachineName", "OperatingSystem", "Language", "PageFile", "Processor",
                             "Memory", "DirectXVersion"})
        CopyElement(root, system, name);
    const TiXmlElement* display =
        top.FirstChildElement("DisplayDevices").FirstChildElement("DisplayDevice").ToElement();
    for (const char* name :
         {"CardName", "Manufacturer", "ChipType", "DACType", "DeviceKey", "DisplayMemory",
          "CurrentMode", "MonitorMaxRes", "DriverVersion", "DriverDate", "DriverSize", "DDIVersion",
          "DeviceIdentifier", "VendorID", "DeviceID", "RevisionID"})
        CopyElement(root, display, name);
    // Only the first sound device is read.
    const TiXmlElement* sound = top.FirstChildElement("DirectSound")
                                    .FirstChildElement("SoundDevices")
                                    .FirstChildElement("SoundDevice")
                                    .ToElement();
    for (const char* name : {"Description", "HardwareID", "DriverDate", "DriverSize",
                             "DriverProvider", "PrimaryBuffers"})
        CopyElement(root, sound, name);
}

} // namespace

// The device entries come first, then the machine report's entries in the order of the name lists.
KString BuildSpecs() {
    TiXmlDocument document;
    auto* root = new TiXmlElement("specs");
    // The document owns the root and everything linked under it.
    document.LinkEndChild(root);
    AddDeviceEntries(*root);
    CopyMachineReport(*root);
    TiXmlPrinter printer;
    // The printer renders the whole tree as XML text.
    document.Accept(&printer);
    return KString(printer.CStr());
}

} // namespace KS50
