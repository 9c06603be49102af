// The two description forms of an animated texture: XML, and the older binary
// ".anm" form read only under the setting "animreadoldscript".
#include <tinyxml.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "engine/files/xmlfile.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/timeline.h"

namespace KS50 {

namespace {

// "animreadoldscript", read at the first load: -1 until then.
std::atomic<int32_t> g_readOldScript{-1};

bool ReadOldScript() {
    // The setting is read once and cached, so later changes to it are not seen.
    if (g_readOldScript.load() < 0)
        g_readOldScript.store(GetSettingBool("animreadoldscript") ? 1 : 0);
    return g_readOldScript.load() == 1;
}

bool FileExists(const KString& name) {
    return !name.IsEmpty() && !ResolvePath(name, true).IsEmpty();
}

bool ContainsIgnoringCase(const KString& text, const char* word) {
    // Case-insensitive and anywhere in the text, so "HERO.XML" matches ".xml".
    return text.Find(word, KStringFlags::IgnoreCase, 0) >= 0;
}

// ---- XML

int32_t IntAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    // A missing or non-numeric value gives 0.
    return value ? std::atoi(value) : 0;
}

KString TextAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? KString(value) : KString();
}

// Up to six numbers separated by spaces; numbers not given stay as they are.
void ReadTransform(const char* text, float transform[6]) {
    const char* position = text;
    // Trace "2 3": transform[0] is 2; strchr finds " 3", and atof skips the blank, so transform[1]
    // is 3; no further blank, so the rest stay. An empty text sets transform[0] to 0, which
    // HasTransform counts as a transform.
    for (int i = 0; i < 6; ++i) {
        transform[i] = static_cast<float>(std::atof(position));
        if (*position == '\0') return;
        position = std::strchr(position + 1, ' ');
        if (!position) return;
    }
}

// A frame element over the frame, which holds the previous frame's
// registration point and transform.
void ReadXmlFrame(const TiXmlElement& element, TAnimationFrame& frame) {
    // Missing position or size attributes give 0; anchors start empty because the frames come
    // fresh from ResetFrames.
    frame.x = IntAttribute(element, "x");
    frame.y = IntAttribute(element, "y");
    frame.width = IntAttribute(element, "w");
    frame.height = IntAttribute(element, "h");
    frame.name = TextAttribute(element, "name");
    // A missing alpha gives 1, not the previous frame's.
    frame.alpha = element.Attribute("alpha") ? TextAttribute(element, "alpha").ToFloat() : 1.0f;
    // "regx" alone decides; a missing "regy" then gives 0.
    if (element.Attribute("regx")) {
        frame.regX = IntAttribute(element, "regx");
        frame.regY = IntAttribute(element, "regy");
    }
    if (const char* xform = element.Attribute("xform")) {
        // The transform is reset first, so numbers xform leaves out return to their defaults
        // instead of keeping the previous frame's.
        const TAnimationFrame fresh;
        std::memcpy(frame.transform, fresh.transform, sizeof frame.transform);
        ReadTransform(xform, frame.transform);
    }
    for (const TiXmlElement* anchor = element.FirstChildElement("anchor"); anchor;
         anchor = anchor->NextSiblingElement("anchor"))
        frame.anchors.push_back({TextAttribute(*anchor, "name"), IntAttribute(*anchor, "x"),
                                 IntAttribute(*anchor, "y")});
}

void ReadXmlImage(const TiXmlElement& img, TAnimatedTextureData& data) {
    if (img.Attribute("regx")) {
        data.sheetRegX = IntAttribute(img, "regx");
        data.sheetRegY = IntAttribute(img, "regy");
    }
    data.sheetWidth = IntAttribute(img, "w");
    data.sheetHeight = IntAttribute(img, "h");
    // Load may replace these with the overrides afterwards.
    data.imageName = TextAttribute(img, "name");
    data.maskName = TextAttribute(img, "mask");
}

int32_t CountChildren(const TiXmlElement& parent, const char* name) {
    // Only direct children with that name are counted.
    int32_t count = 0;
    for (const TiXmlElement* child = parent.FirstChildElement(name); child;
         child = child->NextSiblingElement(name))
        ++count;
    return count;
}

// ---- ".anm"

// Reads a whole ".anm" file in memory, each value checked against the bytes left.
class TAnmReader {
public:
    explicit TAnmReader(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    size_t Offset() const { return m_offset; }
    // Never wraps, since the offset advances only after each size check.
    size_t Left() const { return m_bytes.size() - m_offset; }
    bool Tag(const char* tag) {
        if (Left() < 4 || std::memcmp(&m_bytes[m_offset], tag, 4) != 0) return false;
        m_offset += 4;
        return true;
    }
    bool Int(int32_t& value) {
        if (Left() < 4) return false;
        uint32_t bits = 0;
        // Little-endian: bytes 01 00 00 00 give 1.
        for (int i = 3; i >= 0; --i)
            bits = bits << 8 | m_bytes[m_offset + static_cast<size_t>(i)];
        m_offset += 4;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool Float(float& value) {
        int32_t bits = 0;
        if (!Int(bits)) return false;
        // The four bytes are taken as the float's bit pattern.
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // A byte count and the bytes; a count of 0 or less is the empty string.
    bool String(KString& text) {
        int32_t length = 0;
        if (!Int(length)) return false;
        if (length <= 0) {
            text = KString();
            return true;
        }
        // A length past the end fails without reading.
        if (static_cast<size_t>(length) > Left()) return false;
        text = KString(reinterpret_cast<const char*>(&m_bytes[m_offset]), length);
        m_offset += static_cast<size_t>(length);
        return true;
    }
    // A count of items of at least `bytesEach` bytes, which must all fit.
    bool Count(int32_t& count, size_t bytesEach) {
        // Bounded by the bytes left, so a huge count is refused before any allocation: 100 bytes
        // left at 60 each allows 1.
        return Int(count) && count >= 0 && static_cast<size_t>(count) <= Left() / bytesEach;
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_offset = 0;
};

bool ReadWholeFile(const KString& path, std::vector<uint8_t>& bytes) {
    TFile file;
    if (!file.Open(path, 0)) return false;
    const int32_t size = file.Size();
    // A negative size is taken as failure.
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    // A short read fails the whole load.
    return file.Read(bytes.data(), size) == size;
}

// The smallest frame: six integers, the alpha from version 2 on, six floats,
// an empty name and no anchors.
size_t SmallestFrameBytes(int32_t version) {
    // Version 1 gives 4 × (6 + 0 + 6 + 1 + 1) = 56 bytes; later versions give 60. The last two are
    // the name's length and the anchor count.
    return 4 * (6 + (version > 1 ? 1 : 0) + 6 + 1 + 1);
}
// An anchor's x, y and name length.
constexpr size_t kSmallestAnchorBytes = 12;

bool ReadAnmFrame(TAnmReader& in, int32_t version, TAnimationFrame& frame) {
    if (!in.Int(frame.regX) || !in.Int(frame.regY) || !in.Int(frame.x) || !in.Int(frame.y) ||
        !in.Int(frame.width) || !in.Int(frame.height))
        return false;
    if (version > 1 && !in.Float(frame.alpha)) return false;
    for (float& value : frame.transform)
        if (!in.Float(value)) return false;
    int32_t anchors = 0;
    if (!in.String(frame.name) || !in.Count(anchors, kSmallestAnchorBytes)) return false;
    // Safe to resize, since Count checked that this many anchors fit.
    frame.anchors.resize(static_cast<size_t>(anchors));
    for (TAnimationAnchor& anchor : frame.anchors)
        if (!in.Int(anchor.x) || !in.Int(anchor.y) || !in.String(anchor.name)) return false;
    return true;
}

// The header up to the frame count; false on a wrong tag or short file.
bool ReadAnmHeader(TAnmReader& in, TAnimatedTextureData& data, int32_t& version) {
    int32_t unused = 0;
    float ignored = 0.0f;
    // The field order is fixed; the integer after "ANIM" is read but not kept.
    if (!in.Tag("ANIM") || !in.Int(unused) || !in.Int(version) || !in.String(data.sequenceName) ||
        !in.String(data.source) || !in.Tag("IMGN") || !in.Int(data.sheetRegX) ||
        !in.Int(data.sheetRegY) || !in.Int(data.sheetWidth) || !in.Int(data.sheetHeight))
        return false;
    // Version 1 carries four extra floats after the sheet size, read and dropped.
    if (version == 1)
        for (int i = 0; i < 4; ++i)
            if (!in.Float(ignored)) return false;
    return in.String(data.imageName) && in.String(data.maskName) && in.Tag("FRMS");
}

// The whole file in its order; a frame count of 0 is accepted.
bool ReadAnm(TAnmReader& in, TAnimatedTextureData& data, bool& hasScript) {
    int32_t version = 0, count = 0;
    // The frame count is limited by the smallest frame of this version.
    if (!ReadAnmHeader(in, data, version) || !in.Count(count, SmallestFrameBytes(version)))
        return false;
    data.ResetFrames(count);
    for (TAnimationFrame& frame : data.frames)
        if (!ReadAnmFrame(in, version, frame)) return false;
    data.UpdateLargestSize();
    // The "SCRP" section is optional; bytes after the last frame are otherwise ignored.
    hasScript = in.Tag("SCRP");
    return !hasScript || in.String(data.script);
}

} // namespace

bool TAnimatedTexture::Load(const KString& imageOverride, const KString& maskOverride) {
    // Read before anything else, so LoadXml sees the same cached setting.
    const bool readOldScript = ReadOldScript();
    const KString& name = m_data->assetName;
    const int32_t question = name.FindChar('?', 0, 0);
    KString file = question < 0 ? name : name.Mid(0, question);
    const KString options = question < 0 ? KString() : name.Mid(question);
    // A name that exists as given is kept; otherwise ".xml" is tried.
    if (!FileExists(file)) file += KString(".xml");
    if (!FileExists(file)) return false;
    bool loaded = false;
    // XML is tried first; ".anm" only under the setting, and any other name fails.
    if (ContainsIgnoringCase(file, ".xml"))
        loaded = LoadXml(file);
    else if (readOldScript && ContainsIgnoringCase(file, ".anm"))
        loaded = LoadAnm(file);
    if (!loaded) return false;
    // The folder lets LoadSheet try the image next to the description first.
    m_data->folder = AssetFolder(name);
    if (!imageOverride.IsEmpty()) m_data->imageName = imageOverride;
    if (!maskOverride.IsEmpty()) m_data->maskName = maskOverride;
    // The sheet is asked for with the animation's options.
    m_data->imageName += options;
    return true;
}

bool TAnimatedTexture::LoadXml(const KString& file) {
    TAnimatedTextureData& data = *m_data;
    // Cleared before parsing, so a failed load leaves no timelines.
    data.timelines.clear();
    TiXmlDocument document;
    // The reader has logged why.
    if (!LoadXmlDocument(document, file)) return false;
    const TiXmlElement* root = document.RootElement();
    if (!root) {
        WriteLog(Format("Animation %s does not contain a sequence node", data.assetName));
        return false;
    }
    data.sequenceName = TextAttribute(*root, "name");
    data.source = TextAttribute(*root, "source");
    const TiXmlElement* img = root->FirstChildElement("img");
    if (!img) {
        WriteLog(Format("Animation %s does not contain an img node", data.assetName));
        return false;
    }
    ReadXmlImage(*img, data);
    const TiXmlElement* list = root->FirstChildElement("framelist");
    if (!list) {
        WriteLog(Format("Animation %s does not contain a framelist node", data.assetName));
        return false;
    }
    // Counted first so the frames are sized once and the index below stays in range.
    const int32_t count = CountChildren(*list, "frame");
    if (count == 0) {
        WriteLog(Format("Animation %s does not contain any frames!", data.assetName));
        return false;
    }
    data.ResetFrames(count);
    size_t index = 0;
    for (const TiXmlElement* element = list->FirstChildElement("frame"); element;
         element = element->NextSiblingElement("frame"), ++index) {
        TAnimationFrame& frame = data.frames[index];
        // Each frame inherits the previous one's registration point and transform, which
        // ReadXmlFrame overwrites only where given.
        if (index > 0) {
            const TAnimationFrame& previous = data.frames[index - 1];
            frame.regX = previous.regX;
            frame.regY = previous.regY;
            std::memcpy(frame.transform, previous.transform, sizeof frame.transform);
        }
        ReadXmlFrame(*element, frame);
    }
    data.UpdateLargestSize();
    for (const TiXmlElement* element = root->FirstChildElement("timeline"); element;
         element = element->NextSiblingElement("timeline")) {
        TKeyFramedAnimationRef timeline = ReadTimeline(*element);
        // Needs the shared ownership made by Create; otherwise the reference is empty.
        timeline->SetTexture(weak_from_this().lock());
        // A timeline whose name repeats replaces the earlier one.
        data.timelines[timeline->GetName()] = std::move(timeline);
    }
    // The default "main" timeline is made only when the file has no timeline.
    if (!root->FirstChildElement("timeline")) MakeDefaultTimeline();
    // Read only under the setting; the "luascript" attribute wins over the element's text.
    if (const TiXmlElement* script = root->FirstChildElement("script"); script && ReadOldScript()) {
        data.script = TextAttribute(*script, "luascript");
        if (data.script.IsEmpty() && script->GetText()) data.script = KString(script->GetText());
    }
    return true;
}

bool TAnimatedTexture::LoadAnm(const KString& file) {
    TAnimatedTextureData& data = *m_data;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) return false;
    // Cleared only after the file was read, so an unreadable file keeps the old timelines.
    data.timelines.clear();
    TAnmReader in(std::move(bytes));
    bool hasScript = false;
    if (!ReadAnm(in, data, hasScript)) {
        // The offset shows where reading stopped.
        WriteLog(Format("Animation %s is not a valid .anm file (stopped at byte %d)", file,
                        static_cast<int32_t>(in.Offset())));
        return false;
    }
    // The default timeline is made only when the file has no script section.
    if (!hasScript) MakeDefaultTimeline();
    return true;
}

} // namespace KS50
