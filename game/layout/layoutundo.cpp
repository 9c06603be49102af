// Layout_t's undo steps and its saved state.
#include "layout.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/support/basebuffer.h"

namespace {

// The saved form: 16-bit tiles, faces, types and counts behind this version.
constexpr uint8_t kStateVersion = 1;
// Bytes per saved tile (bool and two shorts), per undo record (two shorts and a byte) and per step
// header (a short). Loading uses them to cap counts by the bytes left.
constexpr size_t kTileBytes = 5, kRecordBytes = 5, kStepBytes = 2;

} // namespace

// Stores the tile's face from before the change into the step being built.
void Layout_t::RecordUndo(int32_t tile, int32_t kind) {
    UndoRecord record;
    record.tile = tile;
    record.face = Tile(tile).face;
    record.kind = kind;
    currentStep.push_back(record);
}

void Layout_t::RecordSlotChange(int32_t slot, int32_t previousFace) {
    UndoRecord record;
    record.tile = slot;
    record.face = previousFace;
    record.kind = UndoRecord::kSlotChange;
    currentStep.push_back(record);
}

// Cells are stored four per tile, at tile * 4 + cell.
void Layout_t::MarkTileCells(int32_t tile, int32_t value) {
    for (int32_t cell = 0; cell < 4; ++cell) {
        const TileCell& c = cells[static_cast<size_t>(tile) * 4 + cell];
        grid.Set(c.layer, c.row, c.column, value);
    }
}

// Replays the last step through UndoRecordOf, which tells the listener and restores every record
// as a tile, whatever its kind. It then rebuilds pairs, drawn flags and counts. It returns 0 when
// the history is empty.
int32_t Layout_t::Undo() {
    if (undoHistory.empty()) return 0;
    currentStep.clear();
    for (const UndoRecord& record : undoHistory.back())
        UndoRecordOf(record);
    undoHistory.pop_back();
    RebuildPairs();
    UpdateBlocked();
    CountTiles();
    return removableCount;
}

void Layout_t::UndoRecordOf(const UndoRecord& record) {
    if (layoutListener) layoutListener->OnUndoTile(record);
    currentStep.push_back(record);
    RestoreTileRecord(record);
}

// Makes no listener calls. Removed records restore tiles and slot records go to the callback;
// other kinds are copied into currentStep but not applied.
int32_t Layout_t::UndoQuietly(const std::function<void(const UndoRecord&)>& restoreSlot) {
    if (undoHistory.empty()) return 0;
    currentStep.clear();
    for (const UndoRecord& record : undoHistory.back()) {
        currentStep.push_back(record);
        if (record.kind == UndoRecord::kRemoved)
            RestoreTileRecord(record);
        else if (record.kind == UndoRecord::kSlotChange)
            restoreSlot(record);
    }
    undoHistory.pop_back();
    RebuildPairs();
    UpdateBlocked();
    CountTiles();
    return removableCount;
}

// A present tile only gets its face back. An absent tile re-enters the board first, and a
// free-tiles record also ends that bonus through the listener.
void Layout_t::RestoreTileRecord(const UndoRecord& record) {
    const int32_t tile = record.tile;
    TileCell& first = Tile(tile);
    if (first.present) {
        SetFace(tile, record.face);
    } else {
        first.SetPresent(true);
        SetFace(tile, record.face);
        if (record.kind == UndoRecord::kFreeTilesBonus && layoutListener)
            layoutListener->OnBonusEnded(LayoutListener::kBonusFreeTiles, &first);
    }
    // A moved tile leaves its old cells and takes the 2x2 block at the record's column, row and
    // layer: cell 0 (c,r), 1 (c+1,r), 2 (c,r+1), 3 (c+1,r+1). Its centre is then read back from
    // the image.
    if (record.kind == UndoRecord::kMoved) {
        MarkTileCells(tile, -1);
        const int32_t column = static_cast<int32_t>(record.column);
        const int32_t row = static_cast<int32_t>(record.row);
        const int32_t layer = static_cast<int32_t>(record.layer);
        for (int32_t cell = 0; cell < 4; ++cell) {
            TileCell& c = cells[static_cast<size_t>(tile) * 4 + cell];
            c.column = column + cell % 2;
            c.row = row + cell / 2;
            c.layer = layer;
        }
        if (TileGrid::Inside(layer, row, column)) {
            const TileScreenRect& rect = ScreenRect(layer, row, column);
            first.image->SetPosition(rect.x + 29, rect.y + 34, true);
        }
        first.centreX = static_cast<float>(first.image->GetCenterX());
        first.centreY = static_cast<float>(first.image->GetCenterY());
    }
    // The tile's cells are marked occupied for every record kind.
    MarkTileCells(tile, 1);
}

// Writes the base state, a version byte, then present, face and type for each of the itemCount
// tiles, then the undo steps. Only tile, face and kind are written for each record.
void Layout_t::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(kStateVersion);
    for (int32_t tile = 0; tile < itemCount; ++tile) {
        const TileCell& first = Tile(tile);
        buffer.WriteBool(first.present);
        buffer.WriteShort(static_cast<int16_t>(first.face));
        buffer.WriteShort(static_cast<int16_t>(first.type));
    }
    buffer.WriteInt(static_cast<int32_t>(undoHistory.size()));
    for (const UndoStep& step : undoHistory) {
        buffer.WriteShort(static_cast<int16_t>(step.size()));
        for (const UndoRecord& record : step) {
            buffer.WriteShort(static_cast<int16_t>(record.tile));
            buffer.WriteShort(static_cast<int16_t>(record.face));
            buffer.WriteByte(static_cast<uint8_t>(record.kind));
        }
    }
}

void Layout_t::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // History is dropped before reading. An unknown version therefore keeps the tiles but leaves
    // no undo steps.
    ResetState();
    undoHistory.clear();
    currentStep.clear();
    const uint8_t version = buffer.ReadByte();
    if (version != kStateVersion) {
        KS50::WriteLog(KS50::Format("Layout_t::LoadState: unknown state version %d; tiles kept",
                                    static_cast<int32_t>(version)));
    } else {
        // A short buffer caps the tile count: with itemCount 144 and 500 bytes left, 100 tiles are
        // read.
        const size_t tiles =
            std::min(static_cast<size_t>(itemCount), buffer.BytesLeft() / kTileBytes);
        for (size_t tile = 0; tile < tiles; ++tile)
            LoadTileState(static_cast<int32_t>(tile), buffer);
        LoadUndoState(buffer);
    }
    // Grid, counts, pairs and drawn flags are rebuilt on both paths.
    RebuildGrid();
    CountTiles();
    RebuildPairs();
    UpdateBlocked();
}

void Layout_t::LoadTileState(int32_t tile, TBaseBuffer& buffer) {
    const bool present = buffer.ReadBool();
    // The face is read as unsigned 16-bit, so it lies in 0..65535; the type is read signed.
    const int32_t face = static_cast<uint16_t>(buffer.ReadShort());
    const int32_t type = buffer.ReadShort();
    TileCell& first = Tile(tile);
    first.attached.reset();
    if (!first.image) first.image = std::make_unique<StaticImage>();
    first.SetPresent(present);
    // Face and type go into all four cells before SetFace.
    for (int32_t cell = 0; cell < 4; ++cell) {
        TileCell& c = cells[static_cast<size_t>(tile) * 4 + cell];
        c.face = face;
        c.type = type;
    }
    SetFace(tile, face);
}

void Layout_t::LoadUndoState(TBaseBuffer& buffer) {
    // The step count is read as unsigned and capped by bytes left divided by 2, and each record
    // count by bytes left divided by 5.
    const size_t steps = std::min(static_cast<size_t>(static_cast<uint32_t>(buffer.ReadInt())),
                                  buffer.BytesLeft() / kStepBytes);
    for (size_t s = 0; s < steps; ++s) {
        const size_t records =
            std::min(static_cast<size_t>(static_cast<uint16_t>(buffer.ReadShort())),
                     buffer.BytesLeft() / kRecordBytes);
        UndoStep& step = undoHistory.emplace_back();
        for (size_t r = 0; r < records; ++r) {
            UndoRecord record;
            record.tile = buffer.ReadShort();
            record.face = static_cast<uint16_t>(buffer.ReadShort());
            record.kind = buffer.ReadByte();
            // Records with a tile outside 0..itemCount-1 are dropped, but their step is still
            // kept, even if it ends up empty.
            if (record.tile >= 0 && record.tile < itemCount) step.push_back(record);
        }
    }
}
