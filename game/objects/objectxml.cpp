// TObject read from its scene element, and the compact state form.
#include "object.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/objects/objecttables.h"
#include "game/presentation/drawobject.h"
#include "game/scenes/executer.h"
#include "game/objects/staticimage.h"
#include "game/support/stringhelpers.h"
#include "game/support/xmlhelpers.h"

namespace {

// Converts the angle attribute from degrees to radians in ReadLook.
constexpr float kDegreesToRadians = 0.0174532924f; // π/180 in single precision
// The blink given to objects that show a cursor or hand out tools but set no blink of their own.
constexpr float kDefaultBlink = 3.0f;
// More frames than any picture strip holds: such data is broken.
constexpr int32_t kMaxFrames = 4096;

// Pairs a long attribute name and its short alias with the action table they fill. ReadTables
// walks the array below.
struct ActionAttribute {
    const char* name;
    const char* alias;
    ObjectActionTableId table;
};

// In the order they are read.
constexpr ActionAttribute kActionAttributes[] = {
    {"unlockaftertool", "uat", ObjectActionTableId::UnlockAfterTool},
    {"unlockafterclick", "uac", ObjectActionTableId::UnlockAfterClick},
    {"activateaftertool", "aat", ObjectActionTableId::ActivateAfterTool},
    {"activateafterclick", "aac", ObjectActionTableId::ActivateAfterClick},
    {"visibleaftertool", "vat", ObjectActionTableId::VisibleAfterTool},
    {"visibleafterclick", "vac", ObjectActionTableId::VisibleAfterClick},
    {"hideaftertool", "hat", ObjectActionTableId::HideAfterTool},
    {"hideafterclick", "hac", ObjectActionTableId::HideAfterClick},
    {"visibleaftertoolcf", "vatcf", ObjectActionTableId::VisibleAfterToolCf},
    {"visibleafterclickcf", "vaccf", ObjectActionTableId::VisibleAfterClickCf},
    {"hideaftertoolcf", "hatcf", ObjectActionTableId::HideAfterToolCf},
    {"hideafterclickcf", "haccf", ObjectActionTableId::HideAfterClickCf},
    {"lockaftertool", "lat", ObjectActionTableId::LockAfterTool},
    {"lockafterclick", "lac", ObjectActionTableId::LockAfterClick},
    {"effaftertool", "eat", ObjectActionTableId::EffAfterTool},
    {"effafterclick", "eac", ObjectActionTableId::EffAfterClick},
};

// A missing attribute reads as an empty string.
std::string Text(const TiXmlElement* element, const char* name) {
    return GetXmlString(element, name, std::string());
}

// For example, the suffix "aftertool" reads "roomaftertool", "roomxoaftertool" and so on; an empty
// suffix reads the plain names.
void ReadTargets(const TiXmlElement* element, const char* suffix, ObjectTargets& targets) {
    const std::string tail = suffix;
    targets.room = Text(element, ("room" + tail).c_str());
    targets.roomXo = Text(element, ("roomxo" + tail).c_str());
    targets.pocket = Text(element, ("pocket" + tail).c_str());
    targets.miniGame = Text(element, ("minigame" + tail).c_str());
    targets.dialog = Text(element, ("dialog" + tail).c_str());
}

// An empty or unknown name gives 0.
int32_t BlendModeByName(const std::string& name) {
    if (name == "additive") return 2;
    if (name == "subtractive") return 3;
    if (name == "multiplicative") return 4;
    return 0;
}

// Rows of "id,notify"; rows without exactly two pieces are skipped.
void ReadGivenTools(const std::string& text, std::vector<TObjectTool>& tools) {
    tools.clear();
    std::vector<std::string> rows, pieces;
    SplitString(text.c_str(), ';', rows);
    for (const std::string& row : rows) {
        // For example, "key,true;coin,false;bad" gives key with notify 1 and coin with notify 0,
        // and skips "bad". Only the exact text "true" gives 1.
        if (SplitString(row.c_str(), ',', pieces) != 2) continue;
        tools.push_back(TObjectTool{pieces[0], pieces[1] == "true" ? 1 : 0});
    }
}

// Empty when the frame data are sound, else what is wrong with them.
const char* CheckFrameData(int32_t frameWidth, int32_t count, int32_t columns, int32_t start,
                           int32_t animMode) {
    // The checks run in order and the first fault found is returned. For example, frame width 32,
    // 5 frames and strip width 64 give 2 columns, so a start of 5 is outside. With no frames and
    // no animation mode, any start is accepted.
    if (frameWidth == 0) return "frame width 0";
    if (count > kMaxFrames) return "too many frames";
    if (count > 0 && columns < 1) return "strip narrower than a frame";
    const bool outside = start < 0 || start >= count;
    if (outside && (count > 0 || animMode != TObject::kAnimNone)) return "start frame outside";
    return "";
}

} // namespace

// The steps run in an order that later steps depend on. ReadLimits needs acceptedTools, and the
// maxClicks default needs ReadLimits to have run. ReadExecuter needs both tool lists, ReadFrames
// logs the id, and the blink default needs the cursor and the given tools.
void TObject::LoadFromXml(TiXmlElement* element, const std::string& folder) {
    ReleaseResources();
    // The folder is joined to the name with no separator added. An empty folder becomes
    // "textures/".
    imageName = (folder.empty() ? std::string("textures/") : folder) + Text(element, "name");
    id = Text(element, "id");
    ReadTargets(element, "", clickTargets);
    ReadTargets(element, "aftertool", toolTargets);
    clickSound = Text(element, "sound");
    toolSound = Text(element, "soundtool");
    toolAppliedSound = Text(element, "sounda");
    effectorName = Text(element, "effector");
    GetXmlList(element, "tooltoopenpocket", pocketTools, ',');
    GetXmlList(element, "tool", acceptedTools, ',');
    cursor = Text(element, "cursor");
    // The short form "c" is read only when "cursor" is empty.
    if (cursor.empty()) cursor = Text(element, "c");
    hint = Text(element, "hint");
    hintLocked = Text(element, "hintlocked");
    hintTool = Text(element, "hinttool");
    ReadLimits(element);
    ReadLook(element);
    ReadGivenTools(Text(element, "tools"), givenTools);
    // For example, three given tools with no maxclicks set give maxClicks 3.
    if (!givenTools.empty() && maxClicks == kNoLimit)
        maxClicks = static_cast<int32_t>(givenTools.size());
    ReadTables(element);
    ReadExecuter(element);
    toolPower = GetXmlFloat(element, "toolpower", -1.0f);
    pivotX = GetXmlFloat(element, "tcx", 0.0f);
    pivotY = GetXmlFloat(element, "tcy", 0.0f);
    ReadFrames(element);
    if (blink == 0.0f && (!cursor.empty() || !givenTools.empty())) blink = kDefaultBlink;
}

void TObject::ReadLimits(TiXmlElement* element) {
    // When the attribute is missing, drawType keeps its current value.
    drawType = GetXmlInt(element, "drawtype", drawType);
    maxClicks = GetXmlInt(element, "maxclicks", kNoLimit);
    maxClicksTool = GetXmlInt(element, "maxclickstool", kNoLimit);
    freezeClicks = GetXmlInt(element, "freezeclicks", kNoLimit, "fc");
    delayClick = GetXmlFloat(element, "delayclick", 0.0f);
    checkOnlyBounds = GetXmlBool(element, "checkonlybounds", false);
    // An object that accepts tools but sets no limit allows one tool use.
    if (!acceptedTools.empty() && maxClicksTool == kNoLimit) maxClicksTool = 1;
    // The percentage is scaled to 0–255 with integer arithmetic, so the default 25 gives
    // 25*255/100 = 63. A value of 0 makes HitTestPixel test the bounds only.
    alphaThreshold = GetXmlInt(element, "testalpha", 25) * 255 / 100;
}

void TObject::ReadLook(TiXmlElement* element) {
    visible = GetXmlBool(element, "visible", true, "v");
    dummy = GetXmlBool(element, "dummy", false, "d");
    hideOnClick = GetXmlBool(element, "hideonclick", false);
    releaseToolAfterUse = GetXmlInt(element, "releasetoolafteruse", 1);
    locked = GetXmlBool(element, "locked", false, "l");
    // The value is a percentage, so 50 gives 0.5.
    alpha = static_cast<float>(GetXmlInt(element, "alpha", 100, "a")) / 100.0f;
    angle = GetXmlFloat(element, "angle", 0.0f) * kDegreesToRadians;
    blendMode = BlendModeByName(Text(element, "blendmode"));
    blink = GetXmlFloat(element, "blink", 0.0f);
    // The start position begins equal to the loaded position.
    x = startX = GetXmlInt(element, "x", 0);
    y = startY = GetXmlInt(element, "y", 0);
}

void TObject::ReadTables(TiXmlElement* element) {
    // Each table is read from its long name, or from its alias when the long name is empty.
    for (const ActionAttribute& attribute : kActionAttributes)
        ParseActionTable(Actions(attribute.table), Text(element, attribute.name),
                         Text(element, attribute.alias));
    ParseNameTable(Text(element, "tasks"), tasks);
    ParseNameTable(Text(element, "ttasks"), toolTasks);
    ParseNameTable(Text(element, "tasksr"), tasksR);
    ParseNameTable(Text(element, "ttasksr"), toolTasksR);
    // Messages are read from "flags" for clicks and from "tflags" for tool use.
    ParseMessageTable(clickMessages, Text(element, "flags"));
    ParseMessageTable(toolMessages, Text(element, "tflags"));
}

void TObject::ReadExecuter(TiXmlElement* element) {
    executerName = Text(element, "exe");
    // Without an explicit "exe", an object that gives tools gets "tool", or "toolaftertool" when
    // it also accepts tools.
    if (executerName.empty() && !givenTools.empty())
        executerName = acceptedTools.empty() ? "tool" : "toolaftertool";
    // The lookup runs only when there is a name; otherwise the executer stays null and Update
    // skips it.
    executer = executerName.empty() ? nullptr : FindExecuter(executerName);
}

void TObject::ReadFrames(TiXmlElement* element) {
    int32_t rect[4] = {0, 0, 0, 0};
    // When "texrects" is missing, the frames are left as they were. Only the third and fourth
    // numbers, the frame width and height, are used.
    if (!GetXmlInts(element, "texrects", rect, '.')) return;
    const int32_t frameWidth = rect[2], frameHeight = rect[3];
    const int32_t count = GetXmlInt(element, "frames", 0);
    // The strip width is read only when there are frames.
    const int32_t stripWidth = count > 0 ? GetXmlInt(element, "w", 0) : 0;
    const int32_t start = GetXmlInt(element, "startframe", 0);
    frameDelay = GetXmlFloat(element, "framedelay", 0.0f);
    const std::string mode = Text(element, "animmode");
    // Any other mode text leaves animMode unchanged.
    if (mode == "loop") animMode = kAnimLoop;
    if (mode == "noloop") animMode = kAnimOnce;

    // Integer division, so frame width 32 and strip width 100 give 3 columns.
    const int32_t columns = frameWidth == 0 ? 0 : stripWidth / frameWidth;
    const std::string fault = CheckFrameData(frameWidth, count, columns, start, animMode);
    // On a fault the frames are dropped, so CurrentFrame returns null and AdvanceFrame does
    // nothing.
    if (!fault.empty()) {
        KS50::WriteLog(KS50::Format("Scene object \"%s\": invalid frame data (%s); no frames",
                                    id.c_str(), fault.c_str()));
        frames.clear();
        animMode = kAnimNone;
        currentFrame = 0;
        return;
    }
    // A negative count gives an empty list.
    frames.assign(static_cast<size_t>(count > 0 ? count : 0), KS50::TRect());
    for (int32_t i = 0; i < count; ++i) {
        // In 64 bits: absurd sizes wrap instead of overflowing.
        const int64_t left = int64_t{i % columns} * frameWidth;
        const int64_t top = int64_t{i / columns} * frameHeight;
        frames[static_cast<size_t>(i)] = KS50::TRect{
            static_cast<int32_t>(left), static_cast<int32_t>(top),
            static_cast<int32_t>(left + frameWidth), static_cast<int32_t>(top + frameHeight)};
    }
    // When there are frames, CheckFrameData has already ensured the start lies in [0, count).
    currentFrame = start;
}

// Reads the compact state form. Each value defaults to the current one, so missing attributes keep
// their state. Children read the same element and so take the same values.
void TObject::ReadShortAttributes(TiXmlElement* element) {
    visible = GetXmlBool(element, "v", visible);
    locked = GetXmlBool(element, "l", locked);
    clickCounter = GetXmlInt(element, "f", clickCounter);
    toolCounter = GetXmlInt(element, "fwt", toolCounter);
    for (const auto& child : children)
        child->ReadShortAttributes(element);
}
