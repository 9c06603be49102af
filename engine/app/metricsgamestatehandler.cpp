/*
 * Turns the game's named state messages into lines of a metrics file. Each message first lets due
 * elapsed blocks be written, then either feeds the block state machine (begin, add, end) or sets
 * the data folder, the output name, a stopwatch and the state copy. Status blocks are written at
 * their "end-", session blocks at Shutdown, and elapsed blocks once total play time reaches their
 * minutes. Play time carries over between runs through a four-byte little-endian time file, which
 * is read when a folder or output name is set and written by the destructor.
 */
#include "metricsgamestatehandler.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/format.h"
#include "engine/base/settingsmap.h"
#include "engine/base/timer.h"
#include "platform/os/filestream.h"
#include "platform/os/localtime.h"

namespace KS50 {

namespace {

constexpr const char* kElapsedTime = "elapsed-time";
// Example: "elapsed-time:level1".Mid(13) gives "level1".
constexpr int32_t kTimerNameStart = 13; // "elapsed-time" and one separator
constexpr const char* kBeginElapsed = "begin-elapsed";
// Example: "begin-elapsed-30".ToInt(14) reads 30.
constexpr int32_t kMinutesStart = 14; // "begin-elapsed" and one separator

bool BeginsWith(const KString& text, const char* prefix) {
    return std::strncmp(text.CStr(), prefix, std::strlen(prefix)) == 0;
}

// Quotes are doubled; the text is enclosed in quotes unless it begins with a
// digit and holds no comma.
std::string Quoted(const KString& text) {
    const std::string raw(text.CStr(), text.ByteLength());
    std::string doubled;
    for (const char c : raw)
        doubled += c == '"' ? std::string("\"\"") : std::string(1, c);
    const bool bare = !raw.empty() && std::isdigit(static_cast<unsigned char>(raw[0])) &&
                      raw.find(',') == std::string::npos;
    return bare ? doubled : "\"" + doubled + "\"";
}

void WriteBytes(const KString& path, const char* mode, const void* bytes, size_t count) {
    std::FILE* file = platform::OpenFileStream(path.CStr(), mode);
    // A file that cannot be opened drops the bytes without any report.
    if (!file) return;
    std::fwrite(bytes, 1, count, file);
    std::fclose(file);
}

} // namespace

TMetricsGameStateHandler::TMetricsGameStateHandler() {
    m_record.sessionStart = GetTimer();
}

TMetricsGameStateHandler::~TMetricsGameStateHandler() {
    WriteTimeFile();
    WriteSpecLines();
}

// ---- messages

bool TMetricsGameStateHandler::OnMessage(const char* name, const char* value) {
    // Runs before the message is handled, so a block whose time has come is written before
    // anything this message starts or adds.
    CheckTimers();
    const KString key(name), text(value);
    switch (m_record.blockState) {
    // Only in the idle state can a message that begins no block go on to the folder, output and
    // timer handling below.
    case TMetricsCollector::kIdle:
        if (BeginBlock(key, text)) return true;
        break;
    case TMetricsCollector::kSkippingElapsed:
        // Every message up to the next "end-..." is consumed, "add-..." included, since there is
        // no block to fill.
        if (BeginsWith(key, "end-")) m_record.blockState = TMetricsCollector::kIdle;
        return true;
    default:
        // Any message inside a status, session or elapsed block is consumed, even one
        // ContinueBlock ignores.
        ContinueBlock(key, text);
        return true;
    }
    // Consumed by neither the blocks nor the state copy; false lets other handlers see it.
    if (key == KString("commondatadir")) return false;
    if (key == KString("userdatadir")) {
        SetDataFolder(text);
    } else if (key == KString("outputfile")) {
        SetOutputName(text);
    } else {
        UpdateTimer(key, text);
        m_record.stateCopy[key] = text;
    }
    return false;
}

const char* TMetricsGameStateHandler::Query(const char* name, const char* value) {
    CheckTimers();
    const KString key(name);
    if (!BeginsWith(key, kElapsedTime)) return value;
    // Kept in a member so that the returned pointer stays valid until the next Query.
    m_queryAnswer = KString::Printf("%12d", m_record.Elapsed(key.Mid(kTimerNameStart)));
    return m_queryAnswer.CStr();
}

bool TMetricsGameStateHandler::QueryRestartMode() {
    CheckTimers();
    return false;
}

bool TMetricsGameStateHandler::QueryJumpToMenu() {
    CheckTimers();
    return false;
}

bool TMetricsGameStateHandler::QueryMuteGame() {
    CheckTimers();
    return false;
}

bool TMetricsGameStateHandler::QueryGameBreak() {
    CheckTimers();
    return false;
}

void TMetricsGameStateHandler::Shutdown() {
    for (const auto& [name, block] : m_sessionBlocks)
        WriteBlock(block, m_record);
    TGameStateHandler::Shutdown();
}

// ---- blocks

bool TMetricsGameStateHandler::BeginBlock(const KString& name, const KString& value) {
    if (name == KString("begin-status")) {
        m_record.blockState = TMetricsCollector::kInStatus;
        // A new "begin-status" replaces the status block object held from an earlier one.
        m_statusBlock = std::make_unique<TStatusBlock>(value);
        m_filling = m_statusBlock.get();
    } else if (name == KString("begin-session")) {
        m_record.blockState = TMetricsCollector::kInSession;
        // try_emplace keys on the value: a session name seen before reuses its block, and new
        // values are appended to the ones already there.
        m_filling = &m_sessionBlocks.try_emplace(value, value).first->second;
    } else if (BeginsWith(name, kBeginElapsed)) {
        BeginElapsedBlock(name, value);
    } else {
        return false;
    }
    return true;
}

// A block whose time passed in an earlier session is skipped up to its "end-".
void TMetricsGameStateHandler::BeginElapsedBlock(const KString& name, const KString& value) {
    const int32_t minutes = name.ToInt(kMinutesStart);
    m_filling = nullptr;
    // The skipping state is set before the checks, so both a zero minute count and an already
    // passed time skip up to the "end-".
    m_record.blockState = TMetricsCollector::kSkippingElapsed;
    if (minutes == 0) {
        // No block to fill: its "add-" messages are skipped with it.
        WriteErrorReport(KString("Incorrect time value in: ") + name);
        return;
    }
    // Earlier play time is in milliseconds; e.g. 1,860,000 is 31 minutes, which skips a 30-minute
    // block.
    if (static_cast<int64_t>(m_record.earlierPlayTime / 60000) >= minutes) return;
    m_record.blockState = TMetricsCollector::kInElapsed;
    // Blocks are keyed by minutes, so a second block for the same minutes refills the same entry:
    // its name is replaced and values are added.
    TStatusBlock& block = m_elapsedBlocks[minutes];
    block.name = value;
    m_filling = &block;
}

void TMetricsGameStateHandler::ContinueBlock(const KString& name, const KString& value) {
    if (BeginsWith(name, "end-")) {
        // Only a status block is written here; session blocks wait for Shutdown and elapsed blocks
        // stay in their map for CheckTimers.
        if (m_record.blockState == TMetricsCollector::kInStatus) {
            WriteBlock(*m_statusBlock, m_record);
            m_statusBlock.reset();
        }
        m_filling = nullptr;
        m_record.blockState = TMetricsCollector::kIdle;
    } else if (name == KString("add-state")) {
        m_filling->values.push_back(std::make_shared<TStatusValue>(value));
    } else if (name == KString("add-timer")) {
        m_filling->values.push_back(std::make_shared<TElapsedTimeValue>(value));
    } else if (name == KString("add-value")) {
        m_filling->values.push_back(std::make_shared<TConstValue>(value));
    }
}

// The block being filled stays until its "end-", so that no "add-" reaches a
// block already written.
void TMetricsGameStateHandler::CheckTimers() {
    // m_active is set only once a data folder or output name has arrived. The map is ordered by
    // minutes, so the first entry is always the earliest due.
    while (m_active && !m_elapsedBlocks.empty()) {
        const auto first = m_elapsedBlocks.begin();
        // Returning here also holds back any later blocks until this one is closed.
        if (&first->second == m_filling) return;
        if (static_cast<int64_t>(m_record.TotalPlayTime() / 60000) < first->first) return;
        WriteBlock(first->second, m_record);
        m_elapsedBlocks.erase(first);
    }
}

// ---- folders and timers

void TMetricsGameStateHandler::SetDataFolder(const KString& folder) {
    m_record.dataFolder = folder;
    // An empty folder clears both paths, which turns off the metrics lines and the time file.
    m_record.outputPath = folder.IsEmpty() ? KString() : folder + m_record.outputName;
    m_record.timeFilePath = folder.IsEmpty() ? KString() : folder + KString("/time.dat");
    SetSetting("collectspecs", folder);
    // timeFilePath is set first because ReadEarlierPlayTime reads from it.
    ReadEarlierPlayTime();
    m_active = true;
}

void TMetricsGameStateHandler::SetOutputName(const KString& name) {
    // Example: "metrics.txt" becomes "/metrics.txt", so folder plus name forms a path.
    m_record.outputName = BeginsWith(name, "/") ? name : KString("/") + name;
    const KString& folder = m_record.dataFolder;
    m_record.outputPath = folder.IsEmpty() ? KString() : folder + m_record.outputName;
    ReadEarlierPlayTime();
    m_active = true;
}

void TMetricsGameStateHandler::ReadEarlierPlayTime() {
    if (m_record.timeFilePath.IsEmpty()) return;
    std::FILE* file = std::fopen(m_record.timeFilePath.CStr(), "rb");
    if (!file) return;
    unsigned char bytes[4];
    // A short or empty file leaves the earlier value in place. Example: bytes 10 27 00 00 read as
    // 0x2710, 10,000 ms. The top byte is widened to unsigned before the shift of 24.
    if (std::fread(bytes, 1, 4, file) == 4)
        m_record.earlierPlayTime =
            bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    std::fclose(file);
}

void TMetricsGameStateHandler::UpdateTimer(const KString& name, const KString& value) {
    if (BeginsWith(name, kElapsedTime)) {
        // An "elapsed-time" message sets the named timer directly to the given number.
        m_record.timers[name.Mid(kTimerNameStart)] = value.ToInt();
        return;
    }
    // A stopwatch: a negative value is running (its accumulated time minus the start), zero or
    // positive is stopped. Trace: "1" at 5000 stores -5000; "0" at 8000 stores 3000; "1" at 10000
    // stores -7000; "0" at 12000 stores 5000.
    int32_t& stored = m_record.timers[name];
    const auto now = static_cast<int32_t>(GetTimer());
    if (value == KString("0")) {
        if (stored < 0) stored = now + stored;
    } else if (BeginsWith(value, "restart")) {
        // Drops the accumulated time and starts again from now.
        stored = -now;
    } else if (stored >= 0) {
        stored = stored - now;
    }
}

// ---- files

void TMetricsGameStateHandler::WriteLine(const KString& name,
                                         const std::vector<KString>& texts) const {
    if (m_record.outputPath.IsEmpty()) return;
    const platform::CalendarTime now = platform::GetLocalCalendarTime();
    std::string line(name.CStr(), name.ByteLength());
    // The fields after the name are day.month.year, hour:minute:second and the total play time in
    // whole seconds.
    line += KString::Printf(",%02d.%02d.%04d,%02d:%02d:%02d,%d", now.day, now.month, now.year,
                            now.hour, now.minute, now.second,
                            static_cast<int32_t>(m_record.TotalPlayTime() / 1000))
                .CStr();
    for (const KString& text : texts)
        line += "," + Quoted(text);
    line += "\r\n";
    // Appended in binary mode, so the CR LF is written as given.
    WriteBytes(m_record.outputPath, "ab", line.data(), line.size());
}

void TMetricsGameStateHandler::WriteTimeFile() const {
    if (m_record.timeFilePath.IsEmpty()) return;
    const uint32_t total = m_record.TotalPlayTime();
    // The same little-endian layout that ReadEarlierPlayTime reads back; "wb" replaces the whole
    // file.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(total), static_cast<unsigned char>(total >> 8),
        static_cast<unsigned char>(total >> 16), static_cast<unsigned char>(total >> 24)};
    WriteBytes(m_record.timeFilePath, "wb", bytes, sizeof bytes);
}

void TMetricsGameStateHandler::WriteErrorReport(const KString& message) const {
    WriteLine("TPrevueHandlerError", {message});
}

void TMetricsGameStateHandler::WriteSpecLines() const {
    // The "specs" setting is read right after "getspecs" is set; when it is empty, or when it has
    // no root element, no line is written.
    SetSetting("getspecs", m_record.dataFolder);
    const KString specs = GetSetting("specs");
    if (specs.IsEmpty()) return;
    TiXmlDocument document;
    document.Parse(specs.CStr());
    const TiXmlElement* root = document.RootElement();
    if (!root) return;
    std::vector<KString> names, texts;
    for (const TiXmlElement* child = root->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        names.push_back(child->Value());
        // An element without text still gets a field, so both lines keep the same number of fields
        // in the same order.
        texts.push_back(child->GetText() ? child->GetText() : "");
    }
    // Two lines: the child element names first, then their texts.
    WriteLine("ComputerSpecFields", names);
    WriteLine("ComputerSpecs", texts);
}

} // namespace KS50
