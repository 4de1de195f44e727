// The whole product once round: keyboard A holds seeded random contents in
// every area. Only through the editors' buttons, pickers and dialogs, every
// area is downloaded from A and saved to its file where it has one; then A
// is pulled, B (factory settings) is plugged in, every file is loaded and
// uploaded, the pictures go up as the window holds them, and the pieces
// without files (custom effect groups, layer state, lighting records,
// power-off flags, buzzer) are set through their editors. B then holds what A held, byte for
// byte, except the bytes named below with their reason.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "BacklightPicture.h"
#include "FuncSelect.h"
#include "IndicatorRecord.h"
#include "LedSelect.h"
#include "TwoKeyboardsFixture.h"
#include "WsGroupRecord.h"

namespace {

// A fixed seed makes A's contents the same on every run, so a failing byte is named with the same
// values each time.
constexpr unsigned kSeed = 22;

// Bytes B may hold differently from A, and why.
struct Named {
    // Compared with strcmp against the name Differences passes to its compare, so it must match
    // that text exactly, such as "lighting" or "buzzer".
    const char* Area;
    // First excused index, counted from the start of the named area as Differences walks it.
    std::size_t From;
    std::size_t To;  // one past the last
    const char* Reason;
};

// The ranges are half-open and built anew on each call. For "pictures" the range 0 to kPictureSize
// covers picture 0 only, because Differences compares all pictures as one run that starts at
// pictures[0].
std::vector<Named> NamedBytes() {
    std::vector<Named> named = {
        {"lighting", 2, 3, "byte 2 of the lighting block: no editor sends it"},
        {"buzzer", 8, kbdsim::kBuzzerSize,
         "buzzer bytes 8 to 21 are the keyboard's own: the editor sends back what it read"},
        {"pictures", 0, kbdsim::kPictureSize,
         "picture 0: connecting to B builds the picture tab anew, which paints the chosen "
         "picture in the default colour; it is written only when the user says so"},
    };
    // Each custom group is excused from its first byte up to, but not including, its speed at
    // kCustomGroupSpeed, so the speed bytes are still compared. SetSwitchLeds sets them as effects
    // after the built-in ones.
    for (int g = 0; g < lighting::kCustomEffectGroupCount; ++g) {
        // The speed of a custom effect group is the switch-LED editor's.
        named.push_back(
            {"lighting", lighting::CustomEffectGroup(g),
             lighting::CustomEffectGroup(g) + lighting::kCustomGroupSpeed,
             "custom effect groups but their speed: their editor is not in this build"});
    }
    // This excuses exactly the bytes SeedA fills with random values between the LED count and the
    // LED list of each group.
    for (int g = 0; g < lighting::kWsGroupCount; ++g) {
        named.push_back({"lighting", wsgroup::At(g, wsgroup::kLedCount + 1),
                         wsgroup::At(g, wsgroup::kLedList),
                         "the three bytes after a WS2812 group's LED count: no control holds "
                         "them, the upload sends the connected keyboard's"});
    }
    return named;
}

// Low byte first. For example, 300 gives 0x2C then 0x01; bits above 16 are dropped by the casts.
void PutU16(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

// What keyboard A holds besides its random bytes: values its editors can
// set (the keyboard takes speeds 1 to 64 and parameters 1 to 24; the
// switch-LED colour bars reach 63).
struct Seeded {
    std::array<int, lighting::kWsGroupCount> unused{};
    std::array<int, indicator::kCount> ledKeys{};  // the key whose switch LED each indicator uses
};

// The helpers drive B only through form controls. Any modal answer is queued on modal_ before the
// action that opens the dialog, picker or file box.
class RoundTrip : public TwoKeyboardsFixture {
protected:
    // The four bytes the LED picker gives for a key.
    std::array<int, 4> PickedLed(TMainForm& form, int key) {
        // Starts at -1, so a value the picker never writes stays -1.
        std::array<int, 4> results = {-1, -1, -1, -1};
        // The picker writes its four results through these pointers into results.
        TLedSel picker(&form, &form, &results[0], &results[1], &results[2], &results[3], 1.0F);
        // Queued before ShowModal so the click on the key's image, two pixels in from its corner,
        // is ready when the picker is shown.
        modal_.AnswerForm([&](TForm&) { ClickAt(*ImageOf(picker, key), 2, 2); });
        picker.ShowModal();
        return results;
    }
    // A linear search by Tag. A missing key is recorded as a non-fatal failure, and the first
    // image is returned so the caller never gets a null pointer.
    static TImage* ImageOf(const TLedSel& picker, int key) {
        for (TImage* image : picker.KeyImages()) {
            if (image->Tag() == key) {
                return image;
            }
        }
        ADD_FAILURE() << "no key " << key;
        return picker.KeyImages().front();
    }

    // Fills keyboard A with random contents; the lighting records and the
    // buzzer within what the editors can set.
    void SeedA(TMainForm& form, std::mt19937& rng, Seeded& seeded) {
        // The key numbers are read from a throwaway picker's image tags. The inner block ends that
        // picker before the real picks below make their own.
        std::vector<int> keys;
        {
            std::array<int, 4> unused{};
            TLedSel picker(&form, &form, &unused[0], &unused[1], &unused[2], &unused[3], 1.0F);
            for (TImage* image : picker.KeyImages()) {
                keys.push_back(image->Tag());
            }
        }
        // An ASSERT in a void function returns from SeedA only; the test body goes on.
        ASSERT_FALSE(keys.empty());
        std::array<std::array<int, 4>, indicator::kCount> leds{};
        for (int i = 0; i < indicator::kCount; ++i) {
            // A random key for each indicator, kept so SetIndicators can click the same key on B.
            seeded.ledKeys[i] = keys[rng() % keys.size()];
            // A gets the very bytes the picker gives for that key, so clicking the same key on B
            // reproduces them.
            leds[i] = PickedLed(form, seeded.ledKeys[i]);
        }
        // Keeps the low 8 bits of each 32-bit mt19937 draw.
        auto byte = [&rng] { return static_cast<std::uint8_t>(rng()); };
        // Gives 0 to n-1. n must be positive, since zero would divide by zero.
        auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // A's areas are written directly in the simulated model, not through the form.
        simA_->WithModel([&](kbdsim::KeyboardModel& model) {
            kbdsim::DeviceAreas& a = model.Areas();
            auto fill = [&](auto& areas) {
                for (auto& area : areas) {
                    std::generate(area.begin(), area.end(), byte);
                }
            };
            // Each of these members is a collection of areas, and every area is filled with random
            // bytes.
            fill(a.fnLayers);
            fill(a.trigLayers);
            fill(a.macros);
            fill(a.pictures);
            std::generate(a.lockKeys.begin(), a.lockKeys.end(), byte);

            // Views the layer-state bytes through LayerState so they can be indexed by the
            // layer_state offsets.
            LayerState& state = reinterpret_cast<LayerState&>(a.layerState);
            // Top layer 0 to 7.
            state[layer_state::kTopLayer] = static_cast<std::uint8_t>(below(8));
            for (int l = 0; l < layer_state::kLayers; ++l) {
                state[layer_state::LayerOn(l)] = static_cast<std::uint8_t>(below(2));
            }
            // Whatever was drawn, the top layer's on flag ends as 1. For example, top 5 with
            // LayerOn(5) drawn 0 becomes 1.
            state[layer_state::LayerOn(state[layer_state::kTopLayer])] = 1;
            state[layer_state::kTriggerLayer] = static_cast<std::uint8_t>(below(8));

            auto& l = a.lighting;
            // Current effect 0 to 22.
            l[lighting::kCurrentEffect] = static_cast<std::uint8_t>(below(23));
            // Byte 2 is random but excused in NamedBytes; at the end B must still hold its factory
            // value there.
            l[2] = byte();
            // kRed to kBlue inclusive, each 0 to 63.
            for (std::size_t c = lighting::kRed; c <= lighting::kBlue; ++c) {
                l[c] = static_cast<std::uint8_t>(below(64));
            }
            for (int e = 0; e < lighting::kBuiltInEffects; ++e) {
                // Speeds 1 to 64 and parameters 1 to 24, as the editors take them.
                PutU16(&l[lighting::EffectSpeed(e)], 1 + below(64));
                l[lighting::kEffectParams + static_cast<std::size_t>(e)] =
                    static_cast<std::uint8_t>(1 + below(24));
            }
            for (int g = 0; g < lighting::kCustomEffectGroupCount; ++g) {
                const std::size_t at = lighting::CustomEffectGroup(g);
                // Mode, picture index and speed of each custom group, each within what its control
                // offers.
                l[at + custom_effect::kMode] =
                    static_cast<std::uint8_t>(below(custom_effect::kModes));
                PutU16(&l[at + custom_effect::kPicture], below(kBacklightPictureCount));
                PutU16(&l[at + custom_effect::kSpeed], 1 + below(64));
            }
            for (int i = 0; i < indicator::kCount; ++i) {
                const std::size_t at = lighting::IndicatorRecord(i);
                // Packs the on bit, the source bit, the follow bit and the effect index shifted
                // into the high nibble. For example, 1, source, 0 and effect 3 give 0x01 |
                // kWs2812Source | 0x30.
                l[at] = static_cast<std::uint8_t>(below(2) | (below(2) * indicator::kWs2812Source) |
                                                  (below(2) * indicator::kFollowBit) |
                                                  (below(indicator::kEffects) << 4));
                // Any colour, since the colour dialog can give any RGB.
                for (std::size_t k = 0; k < 3; ++k) {
                    l[at + indicator::kRed + k] = byte();
                }
                // An LED number 0 to kMaxLeds-1, one the numbered-button chooser can offer.
                l[at + indicator::kWsLed] = static_cast<std::uint8_t>(below(wsgroup::kMaxLeds));
                // The four picker results, each cut to a byte.
                for (std::size_t k = 0; k < 4; ++k) {
                    l[at + indicator::kLedByte0 + k] = static_cast<std::uint8_t>(leds[i][k]);
                }
                const std::size_t action = lighting::IndicatorAction(i);
                // Action enabled is 0 or 1.
                l[action + indicator::kActionEnabled] = static_cast<std::uint8_t>(below(2));
                // Both the lit and dark functions are a key function with a letter usage and two
                // zero bytes. SetIndicatorActions finds the picker button by that usage.
                for (std::size_t f : {indicator::kLitFunction, indicator::kDarkFunction}) {
                    l[action + f] = KF_KEY;
                    l[action + f + 1] = static_cast<std::uint8_t>(0x04 + below(26));  // A to Z
                    l[action + f + 2] = 0;
                    l[action + f + 3] = 0;
                }
            }
            // The 32 WS2812 LEDs dealt into the four groups, none empty.
            std::vector<int> order(wsgroup::kMaxLeds);
            // The LED numbers 0 to 31 in a random order; consecutive runs of it become the groups'
            // lists.
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), rng);
            std::size_t next = 0;
            for (int g = 0; g < lighting::kWsGroupCount; ++g) {
                const std::size_t left = order.size() - next;
                // Leaves at least one LED for each later group. With 32 LEDs and 4 groups: g 0
                // takes 1 to 29, leaving at least 3; g 1 takes 1 to left-2; g 2 takes 1 to left-1;
                // the last group takes the rest.
                const std::size_t count =
                    g == lighting::kWsGroupCount - 1 ? left : 1 + rng() % (left - 3 + g);
                // Points at the first byte of group g's record in the lighting block.
                auto* record = &l[wsgroup::At(g, 0)];
                PutU16(record + wsgroup::kSpeed, 1 + below(64));
                record[wsgroup::kEnabled] = static_cast<std::uint8_t>(below(2));
                record[wsgroup::kEffect] = static_cast<std::uint8_t>(below(wsgroup::kEffects));
                record[wsgroup::kBrightness] =
                    static_cast<std::uint8_t>(below(wsgroup::kMaxBrightness + 1));
                record[wsgroup::kColourOrder] = static_cast<std::uint8_t>(below(2));
                record[wsgroup::kLedCount] = static_cast<std::uint8_t>(count);
                // Random filler in the bytes NamedBytes excuses for each group.
                for (std::size_t k = wsgroup::kLedCount + 1; k < wsgroup::kLedList; ++k) {
                    record[k] = byte();
                }
                // List slots past the count hold kNoLed.
                for (std::size_t k = 0; k < wsgroup::kMaxLeds; ++k) {
                    record[wsgroup::kLedList + k] =
                        k < count ? static_cast<std::uint8_t>(order[next + k]) : wsgroup::kNoLed;
                }
                // Each colour slot is three random bytes, red, green and blue, as SetWsGroups
                // reads them back.
                for (std::size_t k = 0; k < 3 * wsgroup::kColourSlots; ++k) {
                    record[wsgroup::kColours + k] = byte();
                }
                // The next group's LEDs start after this group's, so no LED is in two lists.
                next += count;
            }
            // The power-off function and the bits of its five boxes.
            const std::uint8_t bits[] = {0x01, 0x02, 0x08, 0x10, 0x20, 0x40};
            // Cleared, then each of the six bits is set on a coin toss. 0x01 is the function
            // itself and the other five are its boxes, as SetPowerOffAndBuzzer maps them.
            l[lighting::kPowerOffFlags] = 0;
            for (std::uint8_t bit : bits) {
                l[lighting::kPowerOffFlags] |= below(2) != 0 ? bit : 0;
            }

            // Views the buzzer bytes through BuzzerBlock so the buzzer helpers can put and get
            // fields in them.
            BuzzerBlock& buzzer = reinterpret_cast<BuzzerBlock&>(a.buzzer);
            // Each field gets a value from Min to Max inclusive.
            for (const buzzer::Field& field : buzzer::kFields) {
                buzzer::Put(buzzer, field.Offset, field.Width,
                            field.Min + below(field.Max - field.Min + 1));
            }
            buzzer::Put(buzzer, buzzer::kVolume, 2, below(buzzer::kMaxVolume + 1));
            // Bytes 8 onward are random and excused. At the end B must still hold its own factory
            // bytes there.
            for (std::size_t k = 8; k < kbdsim::kBuzzerSize; ++k) {
                buzzer[k] = byte();
            }
        });
    }

    // ------------------------------------------------ the editors without files
    void SetCustomEffects(TMainForm& form, const kbdsim::Bytes<kbdsim::kLightingSize>& want) {
        // Each group is chosen in ComboBox8 and given its picture, mode and speed; Button37 is
        // pressed once after all of them.
        ShowSheet(form, form.TabSheet12);
        for (int g = 0; g < lighting::kCustomEffectGroupCount; ++g) {
            const std::uint8_t* group = &want[lighting::CustomEffectGroup(g)];
            ChooseItem(form.ComboBox8, g);
            ChooseItem(form.ComboBox9, group[custom_effect::kPicture]);
            form.CustomModeButtons.at(group[custom_effect::kMode])->SetChecked(true);
            // Only the low byte of the 16-bit speed is given, which holds the seeded 1 to 64.
            form.TrackBar7->SetPosition(group[custom_effect::kSpeed]);
        }
        Press(form.Button37);
    }

    void SetLayerState(TMainForm& form, const LayerState& want) {
        ShowSheet(form, form.TabSheet1);
        // The wanted top layer's icon is right-clicked first.
        TImage* top = form.FLIcons[want[layer_state::kTopLayer]];
        ClickAt(*top, 2, 2, mbRight);
        for (int l = 0; l < layer_state::kLayers; ++l) {
            // Only layers whose on flag differs from the form's own LayerState are clicked, so
            // each click changes just that layer.
            if (form.LayerState[layer_state::LayerOn(l)] != want[layer_state::LayerOn(l)]) {
                ClickAt(*form.FLIcons[static_cast<std::size_t>(l)], 2, 2);
            }
        }
        ChooseItem(form.ComboBox3, want[layer_state::kTriggerLayer]);
        Press(form.Button11);
    }

    void SetSwitchLeds(TMainForm& form, const kbdsim::Bytes<kbdsim::kLightingSize>& want) {
        ShowSheet(form, form.TabSheet10);
        // Selects effect e on TrackBar4 and presses Button22.
        auto effect = [&](int e) {
            form.TrackBar4->SetPosition(e);
            Press(form.Button22);
        };
        // Built-in effects and custom groups each get a speed through Button23. Only built-in
        // effects have a parameter, sent through Button24.
        for (int e = 0; e < lighting::kBuiltInEffects + lighting::kCustomEffectGroupCount; ++e) {
            effect(e);
            form.TrackBar5->SetPosition(want[lighting::EffectSpeed(e)]);
            Press(form.Button23);
            if (e < lighting::kBuiltInEffects) {
                form.TrackBar6->SetPosition(
                    want[lighting::kEffectParams + static_cast<std::size_t>(e)]);
                Press(form.Button24);
            }
        }
        // The current effect is chosen last, so the loop's selections don't remain; then the
        // colour goes through Button21.
        effect(want[lighting::kCurrentEffect]);
        form.TrackBar1->SetPosition(want[lighting::kRed]);
        form.TrackBar2->SetPosition(want[lighting::kGreen]);
        form.TrackBar3->SetPosition(want[lighting::kBlue]);
        Press(form.Button21);
    }

    void SetIndicators(TMainForm& form, const kbdsim::Bytes<kbdsim::kLightingSize>& want,
                       const Seeded& seeded) {
        ShowSheet(form, form.TabSheet10);
        for (int i = 0; i < indicator::kCount; ++i) {
            const auto& c = form.Indicators[static_cast<std::size_t>(i)];
            const std::uint8_t* record = &want[lighting::IndicatorRecord(i)];
            // The switch-LED source is checked so Choose opens the LED picker, which is answered
            // with the key seeded for this indicator.
            c.SwitchLed->SetChecked(true);
            const int key = seeded.ledKeys[static_cast<std::size_t>(i)];
            modal_.AnswerForm(
                [&](TForm& shown) { ClickAt(*ImageOf(dynamic_cast<TLedSel&>(shown), key), 2, 2); });
            Press(c.Choose);
            // With the WS2812 source checked, Choose opens a form of numbered buttons. The answer
            // clicks the button whose caption is the wanted LED number.
            c.Ws2812->SetChecked(true);
            const std::string number = std::to_string(record[indicator::kWsLed]);
            modal_.AnswerForm([&](TForm& shown) {
                for (int k = 0; k < shown.ControlCount(); ++k) {
                    auto* button = dynamic_cast<TButton*>(shown.Controls(k));
                    if (button != nullptr && button->Caption() == number) {
                        ClickAt(*button, 5, 5);
                        return;
                    }
                }
                ADD_FAILURE() << "no LED " << number;
            });
            Press(c.Choose);
            const std::uint8_t flags = record[indicator::kFlags];
            (flags & indicator::kSourceBits ? c.Ws2812 : c.SwitchLed)->SetChecked(true);
            c.On->SetChecked((flags & indicator::kOnBit) != 0);
            c.Follow->SetChecked((flags & indicator::kFollowBit) != 0);
            // The effect index from the high bits; at() throws on an index with no button.
            c.Effects.at(flags >> indicator::kEffectShift)->SetChecked(true);
            // The colour is queued before the swatch click that opens the colour dialog.
            modal_.AnswerColor(RGB(record[indicator::kRed], record[indicator::kRed + 1],
                                   record[indicator::kRed + 2]));
            c.Swatch->Click();
            // Each indicator is applied on its own.
            Press(c.Apply);
        }
    }

    void SetIndicatorActions(TMainForm& form, const kbdsim::Bytes<kbdsim::kLightingSize>& want) {
        ShowSheet(form, form.TabSheet11);
        for (int i = 0; i < indicator::kCount; ++i) {
            const auto& c = form.IndicatorActions[static_cast<std::size_t>(i)];
            const std::uint8_t* action = &want[lighting::IndicatorAction(i)];
            c.Enabled->SetChecked(action[indicator::kActionEnabled] != 0);
            for (auto [panel, offset] : {std::pair{c.Lit, indicator::kLitFunction},
                                         std::pair{c.Dark, indicator::kDarkFunction}}) {
                // The usage is the byte after the function code. It is captured by value into the
                // answer, and the answer clicks the unnamed TabSheet1 button tagged with it.
                const int usage = action[offset + 1];
                modal_.AnswerForm([usage](TForm& shown) {
                    auto& picker = dynamic_cast<TFuncSel&>(shown);
                    for (int k = 0; k < picker.TabSheet1->ControlCount(); ++k) {
                        auto* button = dynamic_cast<TButton*>(picker.TabSheet1->Controls(k));
                        if (button != nullptr && button->Name().empty() && button->Tag() == usage) {
                            ClickAt(*button, 3, 3);
                            return;
                        }
                    }
                    ADD_FAILURE() << "no key of usage " << usage;
                });
                // Clicking the panel opens the function picker that the queued answer handles.
                ClickAt(*panel, 5, 5);
            }
            // Each indicator's actions are uploaded separately.
            Press(c.Upload);
        }
    }

    void SetWsGroups(TMainForm& form, const kbdsim::Bytes<kbdsim::kLightingSize>& want) {
        ShowSheet(form, form.TabSheet11);
        // Every LED free first: a group can only take LEDs no other lists.
        for (int g = 0; g < lighting::kWsGroupCount; ++g) {
            ClickItem(form.WsLBGroupSel, g);
            Press(form.Button51);
        }
        // ASSERT stops this helper if a group still lists LEDs after the clearing pass.
        for (int g = 0; g < lighting::kWsGroupCount; ++g) {
            ClickItem(form.WsLBGroupSel, g);
            ASSERT_EQ(form.WsLBGroupLedSel->Items().Count(), 0) << g;
            const std::uint8_t* record = &want[wsgroup::At(g, 0)];
            // Each LED of the wanted list is found by caption in the free list and clicked there,
            // in the seeded order.
            for (int k = 0; k < record[wsgroup::kLedCount]; ++k) {
                const std::string number = std::to_string(record[wsgroup::kLedList + k]);
                TStrings& free = form.WsLBLedSel->Items();
                int row = -1;
                // Scans every row, so the last matching row wins; row stays -1 if the number is
                // absent.
                for (int r = 0; r < free.Count(); ++r) {
                    row = free[r] == number ? r : row;
                }
                ASSERT_GE(row, 0) << number;
                ClickItem(form.WsLBLedSel, row, true);
            }
            form.CheckBox7->SetChecked(record[wsgroup::kEnabled] != 0);
            form.WsEffectButtons.at(record[wsgroup::kEffect])->SetChecked(true);
            // Only the low byte of the speed is given, which holds the seeded 1 to 64.
            form.WS_Speed->SetPosition(record[wsgroup::kSpeed]);
            (record[wsgroup::kColourOrder] == 0 ? form.RadioButton34 : form.RadioButton35)
                ->SetChecked(true);
            form.WS2812_Brightness->SetPosition(record[wsgroup::kBrightness]);
            // One colour dialog per slot, each answered before its image is clicked.
            for (int k = 0; k < wsgroup::kColourSlots; ++k) {
                const std::uint8_t* rgb = record + wsgroup::kColours + 3 * k;
                modal_.AnswerColor(RGB(rgb[0], rgb[1], rgb[2]));
                form.WsColourImages.at(static_cast<std::size_t>(k))->Click();
            }
            Press(form.Button33);
        }
    }

    void SetPowerOffAndBuzzer(TMainForm& form, std::uint8_t flags, const BuzzerBlock& buzzer) {
        ShowSheet(form, form.TabSheet13);
        // The function box is turned on before the five boxes are set and is given its wanted bit
        // 0x01 only after them.
        form.CheckBox11->SetChecked(true);
        // The five box bits, matching the seeded bits other than 0x01.
        const std::uint8_t bits[] = {0x02, 0x08, 0x10, 0x20, 0x40};
        TCheckBox* boxes[] = {form.CheckBox12, form.CheckBox13, form.CheckBox14, form.CheckBox15,
                              form.CheckBox16};
        for (std::size_t k = 0; k < std::size(boxes); ++k) {
            boxes[k]->SetChecked((flags & bits[k]) != 0);
        }
        form.CheckBox11->SetChecked((flags & 0x01) != 0);
        Press(form.Button49);

        // Each buzzer edit gets its field's value as decimal text, in kFields order.
        for (int tag = 0; tag < buzzer::kFieldCount; ++tag) {
            const buzzer::Field& field = buzzer::kFields[tag];
            form.BuzzerEdits[static_cast<std::size_t>(tag)]->SetText(
                std::to_string(buzzer::Get(buzzer, field.Offset, field.Width)));
        }
        form.tb_BuzzerVolume->SetPosition(buzzer::Get(buzzer, buzzer::kVolume, 2));
        Press(form.Button54);
    }

    // The bytes of B that differ from A and are not named.
    static std::vector<std::string> Differences(const kbdsim::DeviceAreas& a,
                                                const kbdsim::DeviceAreas& b) {
        // Built on every call, since PumpUntil calls Differences again and again.
        const std::vector<Named> named = NamedBytes();
        std::vector<std::string> found;
        auto compare = [&](const char* name, const std::uint8_t* x, const std::uint8_t* y,
                           std::size_t size) {
            for (std::size_t i = 0; i < size; ++i) {
                // A byte is excused when any named range of the same area holds its index.
                const bool excused = std::any_of(named.begin(), named.end(), [&](const Named& n) {
                    return std::strcmp(n.Area, name) == 0 && i >= n.From && i < n.To;
                });
                if (x[i] != y[i] && !excused) {
                    found.push_back(std::string(name) + " byte " + std::to_string(i) + ": A " +
                                    std::to_string(x[i]) + ", B " + std::to_string(y[i]));
                }
            }
        };
        // The hardware description is neither seeded nor uploaded here, so it must already match
        // on A and B.
        compare("hardware description", a.hwConfig.data(), b.hwConfig.data(), a.hwConfig.size());
        for (int i = 0; i < kbdsim::kLayers; ++i) {
            const std::string n = std::to_string(i);
            compare(("function layer " + n).c_str(), a.fnLayers[i].data(), b.fnLayers[i].data(),
                    kbdsim::kFnLayerSize);
            compare(("trigger layer " + n).c_str(), a.trigLayers[i].data(), b.trigLayers[i].data(),
                    kbdsim::kTrigLayerSize);
        }
        for (int g = 0; g < kbdsim::kMacroGroups; ++g) {
            compare(("macro group " + std::to_string(g)).c_str(), a.macros[g].data(),
                    b.macros[g].data(), kbdsim::kMacroSize);
        }
        compare("layer state", a.layerState.data(), b.layerState.data(), kbdsim::kLayerStateSize);
        compare("lock keys", a.lockKeys.data(), b.lockKeys.data(), kbdsim::kLockKeySize);
        compare("lighting", a.lighting.data(), b.lighting.data(), kbdsim::kLightingSize);
        // All pictures are one run from pictures[0], so picture 0 is its first kPictureSize bytes,
        // as NamedBytes expects.
        compare("pictures", a.pictures[0].data(), b.pictures[0].data(),
                kbdsim::kPictureSize * kbdsim::kPictures);
        compare("buzzer", a.buzzer.data(), b.buzzer.data(), kbdsim::kBuzzerSize);
        return found;
    }
};

TEST_F(RoundTrip, EveryAreaGoesFromKeyboardAToKeyboardBThroughTheEditors) {
    // B stays out until Replace; the form first connects to A.
    TMainForm& form = StartWithTwo();
    ConnectKeyboard(form);
    std::mt19937 rng(kSeed);
    Seeded seeded;
    SeedA(form, rng, seeded);
    // A seeded keyboard plugged in again: the chain of reads brings its
    // layer state, lighting block and buzzer settings.
    simA_->Unplug();
    // Waits for Timer1 to be enabled before A is plugged in again.
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    simA_->Replug();
    // Clears A's recorder before the second connect.
    recorderA_->Clear();
    ConnectKeyboard(form);
    const kbdsim::DeviceAreas a = SimAreas();
    // An all-zero set of areas would mean the seeding never reached A.
    ASSERT_NE(a, kbdsim::DeviceAreas{});

    // Download every area from A and save each that has a file kind to its
    // own file.
    for (const EditorArea& area : kEditorAreas) {
        // Each EditorArea names its sheet, buttons and held copy through pointers to members of
        // the form.
        ShowSheet(form, form.*area.Sheet);
        for (int i = 0; i < area.Count; ++i) {
            area.Show(form, i);
            Transfer(form.*area.Download);
            // After the download, the form's copy must equal A's area before it is saved.
            ASSERT_TRUE(
                std::equal(area.Held(form, i), area.Held(form, i) + area.Size, area.Device(a, i)))
                << area.Name << " " << i;
            if (area.File != nullptr) {
                // The file name is queued before Save opens its file dialog.
                modal_.AnswerFile(PathOf(area, i));
                Press(form.*area.Save);
            }
        }
    }
    // Downloads and saves must show no message box.
    EXPECT_TRUE(modal_.BoxTexts().empty());

    // Keyboard B instead of A: load every file and upload it; the pictures,
    // which no file holds, go up as the window holds them, but picture 0,
    // which the window painted anew and asks before writing (answered No).
    Replace(form, simA_, simB_, recorderB_);
    // B's factory contents, kept for the named bytes checked at the end.
    const kbdsim::DeviceAreas factory = SimAreas();
    for (const EditorArea& area : kEditorAreas) {
        ShowSheet(form, form.*area.Sheet);
        for (int i = 0; i < area.Count; ++i) {
            area.Show(form, i);
            if (area.File != nullptr) {
                // Only the file can bring the area back.
                std::fill_n(area.Held(form, i), area.Size, 0);
                modal_.AnswerFile(PathOf(area, i));
                Press(form.*area.Load);
            }
            // Every area is uploaded, including those without a file.
            Press(form.*area.Upload);
        }
    }
    // The fileless pieces are set from A's own bytes, each through its editor.
    SetCustomEffects(form, a.lighting);
    SetLayerState(form, reinterpret_cast<const LayerState&>(a.layerState));
    SetSwitchLeds(form, a.lighting);
    SetIndicators(form, a.lighting, seeded);
    SetIndicatorActions(form, a.lighting);
    SetWsGroups(form, a.lighting);
    SetPowerOffAndBuzzer(form, a.lighting[lighting::kPowerOffFlags],
                         reinterpret_cast<const BuzzerBlock&>(a.buzzer));
    // Exactly one message box during the upload phase, with text 700.
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(700)});

    // The short commands are not waited for: B has them once its lighting
    // block stops changing.
    ASSERT_TRUE(PumpUntil([&] { return Differences(a, SimAreas()).empty(); }))
        << ::testing::PrintToString(Differences(a, SimAreas()));
    // The named bytes: B kept its own.
    const kbdsim::DeviceAreas b = SimAreas();
    // Byte 2 of the lighting block and buzzer bytes 8 onward on B are still the factory ones.
    EXPECT_EQ(b.lighting[2], factory.lighting[2]);
    EXPECT_TRUE(std::equal(b.buzzer.begin() + 8, b.buzzer.end(), factory.buzzer.begin() + 8));
}

}  // namespace
