// Escape closes every picker as its close box does: whatever was typed or
// chosen in it so far, the caller's value stays as it was.
#include <array>
#include <functional>
#include <string>

#include "FuncSelect.h"
#include "KeyPresses.h"
#include "KeyvaneFixture.h"
#include "LedSelect.h"
#include "NumSelect.h"
#include "TimeSelect.h"

namespace {

class PickerKeys : public KeyvaneFixture {};

TEST_F(PickerKeys, EscapeClosesEveryPickerWithoutAChange) {
    TMainForm& form = Start();
    form.HwConfigImage[kKeyScanCountOffset] = 4;
    struct Case {
        const char* picker;
        // Opens the picker on the caller's values, shows it modally, and
        // tells whether they are still as they were.
        std::function<bool()> run;
        // What the user does in it before Escape.
        std::function<void(TForm&)> before = [](TForm&) {};
    };
    const Case cases[] = {
        {"key function",
         [&] {
             std::array<std::uint8_t, 4> bytes = {0x55, 0x66, 0x77, 0x88};
             const bool chosen = form.PickKeyFunction(bytes.data(), 2);
             return !chosen && bytes == std::array<std::uint8_t, 4>{0x55, 0x66, 0x77, 0x88};
         },
         [](TForm& shown) {
             auto& picker = static_cast<TFuncSel&>(shown);
             picker.RadioButton2->SetChecked(true);
             picker.RadioButton2->SetFocus();
         }},
        {"number",
         [&] {
             int result = 9;
             TnSelect picker(&form, 13, 10, 0, 127, &result, 1.0f);
             picker.ShowModal();
             return result == 9;
         }},
        {"time",
         [&] {
             int result = 500;
             TTSel picker(&form, 10, 1000, &result);
             picker.ShowModal();
             return result == 500;
         },
         [](TForm& shown) {
             auto& picker = static_cast<TTSel&>(shown);
             picker.Edit1->SetFocus();
             picker.Edit1->SelectAll();
             QTest::keyClicks(picker.Edit1->Widget(), "700");
         }},
        {"LED",
         [&] {
             std::array<int, 4> results = {1, 2, 3, 4};
             TLedSel picker(&form, &form, &results[0], &results[1], &results[2], &results[3], 1.0f);
             picker.ShowModal();
             return results == std::array<int, 4>{1, 2, 3, 4};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        bool closed = false;
        modal_.AnswerForm([&](TForm& shown) {
            c.before(shown);
            PressKey(shown, Qt::Key_Escape);
            closed = !shown.Visible();
        });
        EXPECT_TRUE(c.run());
        EXPECT_TRUE(closed);
    }
}

}  // namespace
