#pragma once
// The host of a movie played over the game through a Flash player. No player
// exists on this platform, so a movie never starts: the window script then
// carries on as it does without a movie (a splash shows its picture).

#include <vector>

#include "engine/base/kstring.h"

namespace KS50 {

class TStringTable;

class TFlashHost {
public:
    // The movie is a path below "assets/".
    explicit TFlashHost(const KString& movieName);
    ~TFlashHost();
    TFlashHost(const TFlashHost&) = delete;
    TFlashHost& operator=(const TFlashHost&) = delete;

    // False: no player is installed. Nothing is touched on the way, neither
    // windows nor the cursor nor files.
    bool Start(bool loop, bool withVariables, bool allowInput);
    // Nothing is playing, so there is nothing to stop.
    void Stop() {}
    bool IsPlaying() const { return false; }
    bool IsReady() const { return true; }
    void SetVariable(const KString&, const KString&) {}
    // The default: no movie defines variables.
    KString GetVariable(const KString&, const KString& fallback) const { return fallback; }

    // The full native path of the movie: "assets/" and the name, else the
    // name itself when that lies inside the asset folder; empty when neither
    // exists, and for an absolute name or one that climbs with "..".
    KString GetMoviePath() const;
    // The movie variables: "key=value" pairs joined by "&" from the string
    // table's "FLASH_" entries (the prefix dropped), or else its "flash<n>_<m>"
    // entries (kept whole), values percent-encoded, in table order.
    static KString BuildFlashVars(const TStringTable& table);

private:
    KString m_movieName;
};

} // namespace KS50
