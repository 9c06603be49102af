/*
 * The level-name dialog shows the stage and level as a caption built from the text table's "Stage"
 * and "Level" words, and the game type's name through its text key. SetLevel fills both labels
 * after construction; either label can be missing. Stage 2, level 5 reads "<Stage> 2-<Level> 5".
 */
#include "game/ui/levelnamewindow.h"

#include "engine/base/kstring.h"
#include "game/support/termins.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/windowids.h"

TLevelNameWindow::TLevelNameWindow(TFlyWindowListener* listener)
    : TFlyWindow(true, "ui/levelname.xml", listener) {
    m_windowId = WindowId::LevelName;
    m_caption = dynamic_cast<TSimpleTextImage*>(FindChild("levelname_stage"));
    m_gameType = dynamic_cast<TSimpleTextImage*>(FindChild("levelname_gametype"));
}

void TLevelNameWindow::SetLevel(int32_t stage, int32_t level, const std::string& gameTypeKey) {
    const TTermins* texts = TTermins::Instance();
    if (m_caption)
        m_caption->SetText(KS50::KString::Printf("%s %d-%s %d", texts->Get("Stage").CStr(), stage,
                                                 texts->Get("Level").CStr(), level));
    // The key is looked up by the label itself, not here.
    if (m_gameType) m_gameType->SetTextKey(gameTypeKey);
}
