/*
 * The help dialog reads its pages from "help.txt" and shows the current one. Every text block is
 * drawn through one shared text widget that is reconfigured for each block, then the page's
 * pictures are drawn. Previous and next move m_currentPage, and UpdateButtons shows each button
 * only while a page lies in its direction; m_singlePage also keeps previous hidden. The page index
 * always stays between 0 and the last page.
 */
#include "game/ui/helpwindow.h"

#include <algorithm>

#include "engine/base/log.h"
#include "game/support/formatstring.h"
#include "game/support/inifile.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/windowids.h"

THelpWindow::THelpWindow(TFlyWindowListener* listener)
    : TFlyWindow(true, "ui/help.xml", listener), m_text(std::make_unique<TSimpleTextImage>()) {
    m_windowId = WindowId::Help;
    // Any button can be missing; UpdateButtons checks for null before using them.
    m_prevButton = FindChild("help_prev");
    m_nextButton = FindChild("help_next");
    m_closeButton = FindChild("help_close");
    ReadPages("help.txt");
}

THelpWindow::~THelpWindow() = default;

// A page is a section, so a count beyond the file's sections can only add
// empty pages; it is bounded by them so that a wild count cannot exhaust memory.
void THelpWindow::ReadPages(const std::string& path) {
    IniFile_t file;
    file.Load(path, true);
    const int32_t sections = static_cast<int32_t>(file.SectionCount());
    // A missing "Main" section or "PagesCount" key gives 0 pages.
    int32_t count = file.GetSection("Main").GetInt("PagesCount", 0);
    // For example, a count of 20 in a file with 5 sections is logged, and only pages 0 to 4 are
    // read.
    if (count > sections) {
        KS50::WriteLog(FormatString("Help: %s counts %d pages in %d sections; %d are read",
                                    path.c_str(), count, sections, sections)
                           .c_str());
        count = sections;
    }
    m_pages.clear();
    for (int32_t n = 0; n < count; ++n) {
        auto page = std::make_unique<THelpPage>();
        // The page number goes along only to name the page in its log lines.
        page->Read(file.GetSection(FormatString("Page%d", n)), n);
        m_pages.push_back(std::move(page));
    }
    m_currentPage = 0;
    UpdateButtons();
}

void THelpWindow::Advance(int32_t pages) {
    // NextPage stops at the last page, so with three pages Advance(5) from page 0 ends on page 2.
    for (int32_t n = 0; n < pages; ++n)
        NextPage();
    UpdateButtons();
}

void THelpWindow::NextPage() {
    if (m_currentPage + 1 < static_cast<int32_t>(m_pages.size())) ++m_currentPage;
}

void THelpWindow::UpdateButtons() {
    const int32_t count = static_cast<int32_t>(m_pages.size());
    // With no pages, count - 1 is -1, so next is hidden, and previous is hidden at page 0.
    if (m_nextButton) m_nextButton->SetVisible(m_currentPage < count - 1);
    if (m_prevButton) m_prevButton->SetVisible(m_currentPage > 0 && !m_singlePage);
}

const THelpPage* THelpWindow::CurrentPage() const {
    if (m_currentPage < 0 || m_currentPage >= static_cast<int32_t>(m_pages.size())) return nullptr;
    return m_pages[static_cast<size_t>(m_currentPage)].get();
}

void THelpWindow::DrawSelf() {
    TFlyWindow::DrawSelf();
    // The origin is taken again on every draw, so the page follows the dialog as it moves.
    m_originX = GetX();
    m_originY = GetY();
    if (const THelpPage* page = CurrentPage()) DrawPage(*page);
}

// The text widget draws with its own alpha, so a block's colour hands its
// alpha over there.
void THelpWindow::DrawPage(const THelpPage& page) {
    for (const THelpText& block : page.texts) {
        // Every property is set again for each block, so nothing carries over from the block drawn
        // before it.
        m_text->SetFont(block.font.empty() ? "default" : block.font);
        m_text->SetColor(block.colour);
        m_text->m_wrapped = true;
        m_text->SetGeometry(m_originX + block.x, m_originY + block.y, block.width, block.height);
        m_text->SetAlign(block.alignment);
        m_text->SetWideText(block.text);
        m_text->SetAlpha(block.colour.a);
        m_text->DrawSelf();
    }
    for (const THelpImage& picture : page.images) {
        picture.image->SetPosition(m_originX + picture.x, m_originY + picture.y, false);
        // Pictures are drawn at full alpha, whatever the dialog's own fade.
        picture.image->Draw(1.0f);
    }
}

void THelpWindow::OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) {
    if (id == kPrevious) {
        m_currentPage = std::max(m_currentPage - 1, 0);
        UpdateButtons();
    } else if (id == kNext) {
        Advance(1);
    } else {
        // Close and every other id go to the base window.
        TFlyWindow::OnClick(parentId, parent, id, button);
    }
}
