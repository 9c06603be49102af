/*
 * Shows a tip window built from a description file, with a text label, an OK button and an arrow
 * picture. Every child reports to the window as its listener. PlaceAt either centres the window on
 * a point or, with the arrow, asks PlaceWithArrow for the corner, the arrow offsets and the
 * mirroring. DrawSelf draws the arrow and then the window, squeezing the background when the
 * window is shorter than its picture. A click from any child other than id -1 marks the tip seen,
 * saves the progress and sets the result that closes the window.
 */
#include "game/ui/tipwindow.h"

#include <algorithm>

#include "game/player/playerprofiles.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/ui/mybutton.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/uielements.h"

namespace {

constexpr char kDescription[] = "ui/tip.xml";
constexpr char kArrowPicture[] = "textures/gui/tip/arrow";
// The arrow's distance from the window's top (or bottom) edge.
constexpr int32_t kArrowEdge = 66;
// The picture's top and bottom bands that a squeezed picture keeps whole:
// its shadow margin and its rounded corners.
constexpr int32_t kPictureBand = 32;

} // namespace

TipWindow::TipWindow(const std::string& textKey) : TClassicWindow(kDescription, true) {
    m_windowId = kWindowId;
    m_textLabel = dynamic_cast<TSimpleTextImage*>(FindChild("text"));
    m_okButton = dynamic_cast<TMyButton*>(FindChild("ok"));
    for (TMyWindow* child : m_children)
        child->SetListener(this);
    SetTextKey(textKey);
    m_arrow.Load(kArrowPicture);
}

bool TipWindow::Update(float dt) {
    const bool closed = TClassicWindow::Update(dt);
    // Counted whether or not the window closed this frame.
    m_shownSeconds += dt;
    return closed;
}

void TipWindow::DrawSelf() {
    if (m_arrowShown) {
        m_arrow.UpdateTransform();
        // The transform is written after UpdateTransform, so the placed and mirrored transform is
        // the one drawn.
        m_arrow.draw.transform = m_arrowTransform;
        m_arrow.Draw(1.0f);
    }
    if (m_height < m_background.GetHeight())
        DrawPictureSqueezed();
    else
        TClassicWindow::DrawSelf();
}

void TipWindow::DrawPictureSqueezed() {
    const int32_t width = m_background.GetWidth(), height = m_background.GetHeight();
    // A 200-row picture in a 120-tall window gets band 32, middle 136, shown 56 and scale 56/136.
    // The bottom band comes from row 168 and is drawn at 88.
    const int32_t band = std::min(kPictureBand, m_height / 2);
    const int32_t middle = height - 2 * band, shown = m_height - 2 * band;
    const struct {
        int32_t from, rows, to;
        float scale;
    } slices[] = {{0, band, 0, 1.0f},
                  {band, middle, band, float(shown) / float(std::max(middle, 1))},
                  {height - band, band, m_height - band, 1.0f}};
    for (const auto& slice : slices) {
        // A window at most 64 tall leaves shown at 0, so the middle slice is skipped; max(middle,
        // 1) keeps the division defined.
        if (slice.rows <= 0 || slice.scale <= 0.0f) continue;
        StaticImage part;
        part.SetTexture(m_background.GetTexture());
        part.SetSourceRectXYWH(0, slice.from, width, slice.rows);
        part.SetPosition(DrawX(), DrawY() + slice.to, false);
        part.SetScaleXY(1.0f, slice.scale);
        part.Draw(m_fade.value);
    }
}

bool TipWindow::HitTest(int x, int y) {
    return m_hitTestable && Contains(x, y);
}

void TipWindow::OnClick(int, TMyWindow*, int id, TMyButton*) {
    // Clicks reported with id -1 neither mark the tip nor close it.
    if (id == -1) return;
    MarkSeen();
    SetResult(0);
}

void TipWindow::SetTextKey(const std::string& key) {
    if (m_textLabel) m_textLabel->SetTextKey(key);
}

void TipWindow::PlaceAt(int32_t x, int32_t y) {
    if (!m_arrowShown) {
        MoveTo(x, y);
    } else {
        int32_t left = 0, top = 0;
        PlaceWithArrow(x, y, left, top);
        // MoveTo is given the centre, matching the branch without an arrow. The arrow's
        // translation is then taken from the moved window's position.
        MoveTo(left + m_width / 2, top + m_height / 2);
        m_arrowTransform[2] = KS50::TVec3(static_cast<float>(m_x + m_arrowOffsetX),
                                          static_cast<float>(m_y + m_arrowOffsetY), 1.0f);
    }
    if (m_sound) PlayGameSound("tipwindow");
}

void TipWindow::FitToText() {
    if (!m_textLabel) return;
    // The label's distance from the top is reused as the margin below the text.
    const int32_t room = m_textLabel->GetY();
    const int32_t text =
        m_textLabel->MeasureWrapped(m_textLabel->GetWidth(), m_textLabel->GetText());
    // A picture that did not load leaves the description's height as the limit.
    const int32_t tallest = BackgroundHeightOr(m_windowDesc ? m_windowDesc->height : m_height);
    // A label at y 20 with text 80 tall asks for 120; a 100-row picture caps that at 100 and
    // leaves the label 60 tall.
    const int32_t height = std::min(text + 2 * room, tallest);
    m_textLabel->SetGeometry(m_textLabel->GetX(), room, m_textLabel->GetWidth(),
                             std::max(0, height - 2 * room));
    SetGeometry(m_x, m_y, m_width, height);
}

// Saved at once: the main menu reads the progress again when it is built.
void TipWindow::MarkSeen() {
    // Tip numbers outside the progress record's flags are ignored.
    if (m_tip < 0 || m_tip >= TProgressRecord::kTipCount) return;
    TProgress::Instance().Current().m_tipsSeen[m_tip] = true;
    if (TPlayerProfiles* profiles = GetPlayerProfiles()) profiles->SaveProgress();
}

// The window lies towards the screen's middle from the point; a point on
// the right gets a horizontally mirrored arrow, one in the upper half a
// vertically mirrored one.
void TipWindow::PlaceWithArrow(int32_t x, int32_t y, int32_t& left, int32_t& top) {
    // A point exactly at the middle counts as left or upper.
    const bool right = x > kScreenWidth - x;
    const bool lower = y > kScreenHeight - y;
    const int32_t w = m_width, h = m_height;
    const int32_t aw = m_arrow.GetWidth(), ah = m_arrow.GetHeight();
    // On the left, the window starts the gap before the point; on the right, it ends the gap past
    // it.
    left = right ? x + m_arrowGap - w : x - m_arrowGap;
    if (right && lower) {
        // Below the screen's middle, the window sits above the point by its own height plus the
        // arrow's.
        top = y - h - ah;
        m_arrowOffsetX = w - m_arrowGap - aw;
        m_arrowOffsetY = kArrowEdge;
    } else if (right) {
        top = y + ah / 2;
        m_arrowOffsetX = w - aw;
        m_arrowOffsetY = kArrowEdge;
    } else {
        top = lower ? y - h - ah : y;
        m_arrowOffsetX = m_arrowGap;
        m_arrowOffsetY = lower ? h - kArrowEdge : kArrowEdge;
    }
    // A negative scale in the transform's rows mirrors the arrow.
    if (right) m_arrowTransform[0].x = -1.0f;
    if (!lower) m_arrowTransform[1].y = -1.0f;
}

std::string GetTipKey(int32_t tip) {
    switch (tip) {
    case 0:
        return "TipGameTypeTumb";
    case 9:
        return "TipHint";
    case 10:
        return "TipMapClickToPlay";
    case 11:
        return "TipMapClickToNextStage";
    case 12:
        return "TipMapLockedCities";
    default:
        // Only numbers 0 and 9 to 12 have keys.
        return "";
    }
}
