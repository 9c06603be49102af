#pragma once
// The game-state handler that turns state messages into play metrics: a copy
// of every state value, a stopwatch per state key, and named blocks of values
// written as lines of the metrics file ("metrics.txt" in the data folder).
// Blocks are described by the game through "begin-..." / "add-..." / "end-..."
// messages; the writing of a block line is left to the derived class.

#include <map>
#include <memory>
#include <vector>

#include "engine/app/gamestate.h"
#include "engine/app/statusblock.h"

namespace KS50 {

class TMetricsGameStateHandler : public TGameStateHandler {
public:
    TMetricsGameStateHandler();
    // Writes the time file and the computer-specification lines. A derived
    // class runs the timer check in its own destructor: blocks cannot be
    // written once it is gone.
    ~TMetricsGameStateHandler() override;

    // True only for messages that the block commands consumed.
    bool OnMessage(const char* name, const char* value) override;
    // "elapsed-time<c><timer>" answers the timer's milliseconds as "%12d".
    const char* Query(const char* name, const char* value) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QueryGameBreak() override;
    // Writes the session blocks in the order of their names.
    void Shutdown() override;

    virtual void WriteBlock(const TStatusBlock& block, const TMetricsCollector& record) = 0;

    // Appends one line: the name, the time stamp and the texts, quoted where
    // needed, ending CR LF. Nothing is written without a data folder.
    void WriteLine(const KString& name, const std::vector<KString>& texts) const;

protected:
    // Writes the elapsed blocks whose play time has come.
    void CheckTimers();
    void WriteTimeFile() const;

    TMetricsCollector m_record;

private:
    bool BeginBlock(const KString& name, const KString& value);
    void BeginElapsedBlock(const KString& name, const KString& value);
    void ContinueBlock(const KString& name, const KString& value);
    void SetDataFolder(const KString& folder);
    void SetOutputName(const KString& name);
    void ReadEarlierPlayTime();
    void UpdateTimer(const KString& name, const KString& value);
    void WriteErrorReport(const KString& message) const;
    void WriteSpecLines() const;

    TStatusBlock* m_filling = nullptr; // the block being filled, null when none
    std::unique_ptr<TStatusBlock> m_statusBlock;
    std::map<KString, TStatusBlock> m_sessionBlocks;
    std::map<int32_t, TStatusBlock> m_elapsedBlocks; // by minutes of total play time
    bool m_active = false;
    KString m_queryAnswer;
};

} // namespace KS50
