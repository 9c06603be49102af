#pragma once
// The players and their options over the preferences database: creating,
// selecting and deleting players, applying their sound options and the
// global display options, and saving their progress.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/files/prefsdb.h"

class TBaseBuffer;

// The display calls the profiles make; tests put recorders in.
struct TProfileDisplay {
    bool (*isFullScreen)();
    bool (*setFullScreen)(bool fullScreen);
    bool (*isLetterbox)();
    bool (*setLetterbox)(bool letterbox);
    void (*setScreenMode)(int32_t width, int32_t height, bool fullScreen, bool letterbox);
};
// The platform facade's calls.
TProfileDisplay PlatformDisplay();
void SetProfileDisplay(const TProfileDisplay& display);
// The display calls in use.
const TProfileDisplay& ProfileDisplay();

class TPlayerProfiles {
public:
    // Replaces the program's player list with a new one over the database.
    static void Create();
    // Deletes the player list and its database.
    static void Free();

    // Opens the database and names players whose name was lost. A valid
    // stored current player gets its options; otherwise the first player, if
    // any, becomes current, with one log line.
    TPlayerProfiles();

    // "name" of the player, "" when absent.
    KS50::KString GetUserName(int32_t index);
    // Some player's name has exactly these bytes.
    bool UserExists(const KS50::KString& name);
    // Adds a player with the current player's sound and cursor options (or
    // the global ones, or the defaults) and selects it.
    void CreateUser(const KS50::KString& name);
    // An index below the count becomes current; a player's options are applied.
    void SelectUser(int32_t index);
    // Deletes the player and selects the one before it, or the last one left.
    void DeleteUser(int32_t index);

    void ApplyOptions();
    // The screen mode from "fullscreen" and "letterbox", then ApplyOptions.
    void ApplyDisplayOptions();
    // Stores the engine's full-screen state as "fullscreen".
    void StoreFullscreen();
    // Ask the engine for the other state; the option is stored only when the
    // engine reports success, which is the result.
    bool ToggleFullscreen();
    bool ToggleLetterbox();

    // The tileset the current player chose for the game type; "" when none.
    std::string GetTileset(int32_t gameType);
    // Keeps the current player's choice of tileset for the game type.
    void StoreTileset(int32_t gameType, const std::string& name);

    // Resets the progress, then reads the current player's "ui" and "buffer"
    // blobs; always true.
    bool LoadProgress();
    // Stores the current player's "ui" and "buffer" blobs, only when the
    // progress in memory was read for that player.
    void SaveProgress();
    // Clears the current record, the rewards and the totals, then saves.
    void ResetProgress();

    KS50::TPrefsDB& Database() { return *m_database; }

private:
    bool HasCurrentUser() { return m_database->GetCurrentUser() >= 0; }
    void NameNamelessPlayers();
    // Loads the stored bytes of a blob into the buffer; false when absent.
    bool ReadBlob(const char* key, TBaseBuffer& buffer);

    std::unique_ptr<KS50::TPrefsDB> m_database;
    // The player whose progress LoadProgress read; -1 when none was read.
    int32_t m_progressUser = -1;
};

// The program's player list; null before start-up and after shutdown.
TPlayerProfiles* GetPlayerProfiles();
