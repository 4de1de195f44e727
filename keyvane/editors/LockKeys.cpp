// The lock-key editor: the keyboard's 64 lock-key groups as the rows of a
// list with a column per key, keys chosen through the key-function picker
// and cleared from a popup menu.
#include <algorithm>
#include <cstring>
#include <string>

#include "AreaFiles.h"
#include "MainForm.h"
#include "ProtocolCodes.h"
#include "vcl/Mouse.h"

static_assert(kLockKeyFile.Size == kLockKeyTableSize);

namespace {

// A lock key's description in the context of trigger lists and lock keys.
constexpr int kLockKeyContext = 1;

bool IsGroup(int row) {
    return row >= 0 && row < kLockKeyGroups;
}

bool IsKeyColumn(int column) {
    return column >= 1 && column <= kLockKeysPerGroup;
}

void ClearGroup(LockKeyTable& table, TListView& list, int group) {
    for (int key = 0; key < kLockKeysPerGroup; ++key) {
        PutLockKey(table, group, key, 0);
        list.SetCell(group, key + 1, "");
    }
}

}  // namespace

void TMainForm::InitLockKeyEdit() {
    // The cells start empty, as an all-zero table shows.
    for (int group = 0; group < kLockKeyGroups; ++group) {
        LockKeyEdit->AddItem(std::to_string(group));
    }
}

void TMainForm::RefreshLockKeyEdit() {
    std::string text;
    for (int group = 0; group < kLockKeyGroups; ++group) {
        for (int key = 0; key < kLockKeysPerGroup; ++key) {
            KeyFunction shown;
            if (LockKeyFunction(GetLockKey(LockKeyTable, group, key), shown)) {
                KeyFunctionDescription(&shown, kLockKeyContext, text);
            } else {
                text.clear();
            }
            LockKeyEdit->SetCell(group, key + 1, text);
        }
    }
}

// The cell is the one under the mouse, row and column alike: the selection
// may hold other rows (Shift, Ctrl) or none.
void TMainForm::LockKeyEditDblClick(TObject*) {
    const TPoint at = LockKeyEdit->ScreenToClient(CursorPos());
    const int row = LockKeyEdit->RowAt(at.X, at.Y);
    const int column = LockKeyEdit->ColumnAt(at.X);
    if (!IsGroup(row) || !IsKeyColumn(column)) {
        return;
    }
    std::uint8_t picked[sizeof(KeyFunction)] = {};
    if (PickKeyFunction(picked, 3)) {
        StoreLockKey(picked, column, row);
    }
}

void TMainForm::StoreLockKey(const std::uint8_t Picked[4], int Column, int Row) {
    KeyFunction function;
    std::memcpy(&function, Picked, sizeof function);
    std::uint16_t value = 0;
    if (!IsGroup(Row) || !IsKeyColumn(Column) || !LockKeyValue(function, value)) {
        return;
    }
    PutLockKey(LockKeyTable, Row, Column - 1, value);
    Areas.Edited(LockKeyTable);
    std::string text;
    KeyFunctionDescription(&function, kLockKeyContext, text);
    LockKeyEdit->SetCell(Row, Column, text);
}

void TMainForm::LockKeyEditMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbRight) {
        LockKeyPopupCell.Column = 0;
        return;
    }
    const int row = LockKeyEdit->RowAt(X, Y);
    const int column = LockKeyEdit->ColumnAt(X);
    if (!IsGroup(row) || column < 0) {
        return;
    }
    LockKeyPopupCell.Column = column;
    LockKeyPopupCell.Row = row;
    const TPoint at = CursorPos();
    KeyLockPopMenu->Popup(at.X, at.Y);
}

void TMainForm::N1Click(TObject* Sender) {
    const int row = LockKeyPopupCell.Row;
    const int column = LockKeyPopupCell.Column;
    switch (static_cast<TMenuItem*>(Sender)->Tag()) {
        case 0:
            if (IsGroup(row) && IsKeyColumn(column)) {
                PutLockKey(LockKeyTable, row, column - 1, 0);
                Areas.Edited(LockKeyTable);
                LockKeyEdit->SetCell(row, column, "");
            }
            break;
        case 1:
            if (IsGroup(row)) {
                ClearGroup(LockKeyTable, *LockKeyEdit, row);
                Areas.Edited(LockKeyTable);
            }
            break;
        case 2:
            for (int group = 0; group < kLockKeyGroups; ++group) {
                if (LockKeyEdit->Selected(group)) {
                    ClearGroup(LockKeyTable, *LockKeyEdit, group);
                    Areas.Edited(LockKeyTable);
                }
            }
            break;
        default:
            break;
    }
}

void TMainForm::Button17Click(TObject*) {
    if (RequireLink(LINK_KEYBOARD)) {
        StartDownload(Button17, CMD_LOCK_KEY_DATA, CMD_READ_LOCK_KEYS, 0, 0);
    }
}

void TMainForm::OnLockKeyData(const std::uint8_t Frame[64]) {
    if (TakeReply(CMD_LOCK_KEY_DATA, Frame)) {
        LockKeysView.Request();
    }
}

void TMainForm::Button18Click(TObject*) {
    if (MayWrite(LockKeyTable)) {
        UploadBlock(Button18, CMD_LOCK_KEY_DATA, 0, LockKeyTable.data(), kLockKeyTableSize);
    }
}

void TMainForm::Button19Click(TObject*) {
    SaveAreaFile(kLockKeyFile, LockKeyTable.data());
}

void TMainForm::Button20Click(TObject*) {
    if (LoadAreaFile(kLockKeyFile, LockKeyTable.data())) {
        RefreshLockKeyEdit();
    }
}
