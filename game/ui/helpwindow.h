#pragma once
// The rules of the game as pages from "help.txt", paged with previous and
// next. The board shows one chosen page alone, with only the close button.
// Without pages (no file, or a count of 0) the dialog shows only close.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/flywindow.h"
#include "game/ui/helppage.h"

class TMyWindow;
class TSimpleTextImage;

class THelpWindow : public TFlyWindow {
public:
    static constexpr int32_t kPrevious = 1, kClose = 2, kNext = 3;

    // Loads "ui/help.xml" and "help.txt"; id 333.
    explicit THelpWindow(TFlyWindowListener* listener);
    ~THelpWindow() override;

    // Replaces the pages by those of the file; a file that will not open
    // gives none. Starts at the first page.
    void ReadPages(const std::string& path);
    // n times the next-page step, then the buttons.
    void Advance(int32_t pages);
    // "help_next" while a later page exists, "help_prev" while an earlier one
    // does and the dialog shows more than one page.
    void UpdateButtons();
    // The current page, or null when there is none.
    const THelpPage* CurrentPage() const;

    void DrawSelf() override;
    // Previous and next turn the page; close flies out.
    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;

    std::vector<std::unique_ptr<THelpPage>> m_pages;
    int32_t m_currentPage = 0;
    bool m_singlePage = false;
    int32_t m_originX = 0, m_originY = 0;
    std::unique_ptr<TSimpleTextImage> m_text;
    TMyWindow* m_prevButton = nullptr;
    TMyWindow* m_nextButton = nullptr;
    TMyWindow* m_closeButton = nullptr;

private:
    void NextPage();
    void DrawPage(const THelpPage& page);
};
