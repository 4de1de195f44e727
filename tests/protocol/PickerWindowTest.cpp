// The key-function picker in the running program: connected to the
// simulated keyboard, with the shipped language texts.
#include <algorithm>

#include "FuncSelect.h"
#include "KbdsimWindowFixture.h"
#include "KeyboardLayout.h"

namespace {

using PickerWindow = KbdsimWindowFixture;

TEST_F(PickerWindow, TheKeyboardsScanEntriesReachThePickerAndAChoiceLandsInTheEditorsBytes) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    ASSERT_EQ(form.HwConfigImage[kKeyScanCountOffset], kbdsim::kMatrixColumns);
    modal_.AnswerForm([&](TForm& shown) {
        auto& picker = static_cast<TFuncSel&>(shown);
        EXPECT_EQ(picker.Caption(), Text(630));
        EXPECT_EQ(picker.TabSheet1->Caption(), Text(500));
        EXPECT_EQ(picker.Button151->Caption(), Text(530));
        EXPECT_EQ(picker.ComboBox9->Items().Count(), kbdsim::kMatrixColumns);
        Choose(picker.ComboBox9, kbdsim::kMatrixColumns - 1);
        Press(picker.Button151);
    });
    std::uint8_t bytes[4] = {9, 9, 9, 9};
    EXPECT_TRUE(form.PickKeyFunction(bytes, 0));
    const std::uint8_t expected[4] = {17, kbdsim::kMatrixColumns - 1, 1, 9};
    EXPECT_TRUE(std::equal(bytes, bytes + 4, expected));
    EXPECT_EQ(FuncSel, nullptr);

    // The picker has controls named like the window's own; the window's texts
    // still find every one of its own after the picker is gone.
    EXPECT_EQ(form.FindComponent("Label26"), form.Label26);
    EXPECT_EQ(form.FindComponent("Label27"), form.Label27);
    EXPECT_EQ(form.FindComponent("ComboBox12"), form.ComboBox12);
    EXPECT_EQ(form.FindComponent("GroupBox15"), form.GroupBox15);
    EXPECT_EQ(form.FindComponent("TabSheet1"), form.TabSheet1);
    form.ApplyLanguageTexts();
    EXPECT_EQ(form.GroupBox16->Caption(), Text(169));
    EXPECT_EQ(form.Label27->Caption(), Text(167));
}

}  // namespace
