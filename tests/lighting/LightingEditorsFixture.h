#pragma once
// The main window's lighting editors against the in-process simulated
// keyboard: the block the keyboard holds, given to the window as its reply
// would, the user's clicks into list boxes, and the reports sent.

#include <vector>

#include "KbdsimWindowFixture.h"
#include "LightingBlock.h"
#include "ListBoxClicks.h"
#include "ProtocolCodes.h"

class LightingEditorsFixture : public KbdsimWindowFixture {
protected:
    // The simulated keyboard's lighting block as it stands.
    LightingBlock DeviceLighting() {
        return sim_->WithModel([](kbdsim::KeyboardModel& model) {
            LightingBlock block{};
            std::copy(model.Areas().lighting.begin(), model.Areas().lighting.end(), block.begin());
            return block;
        });
    }
    void SetDeviceLighting(const LightingBlock& block) {
        sim_->WithModel([&](kbdsim::KeyboardModel& model) {
            std::copy(block.begin(), block.end(), model.Areas().lighting.begin());
        });
    }

    // A block that the keyboard holds, as a complete lighting reply hands it
    // to the editors.
    void GiveLighting(TMainForm& form, const LightingBlock& block) {
        SetDeviceLighting(block);
        form.LightingBlock = block;
        form.ShowIndicators();
        form.FillFreeWsLeds();
        form.ShowWsGroup();
        form.ShowIndicatorActions();
    }

    static std::vector<std::string> ItemsOf(TListBox* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->Items().Count(); ++i) {
            items.push_back(list->Items()[i]);
        }
        return items;
    }

    // The frames sent with command `code`, in order.
    std::vector<SentFrame> SentWith(int code) {
        std::vector<SentFrame> frames;
        for (const SentFrame& frame : recorder_->Sent()) {
            if (frame[0] == code) {
                frames.push_back(frame);
            }
        }
        return frames;
    }

    // The window with a keyboard it does not look for (its poll stopped),
    // shown.
    TMainForm& Unconnected() {
        TMainForm& form = StartWith();
        form.Timer1->SetEnabled(false);
        form.Show();
        return form;
    }

    // Connects, waits for the lighting block of the chain of reads (the
    // buzzer request follows it), and shows the window, so that list boxes
    // take clicks.
    TMainForm& Connected(const kbdsim::SimConfig& config = kbdsim::SimConfig{}) {
        TMainForm& form = StartWith(config);
        ConnectKeyboard(form);
        EXPECT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_BUZZER) == 1; })) << Codes();
        form.PageControl1->SetActivePage(form.TabSheet11);
        form.Show();
        return form;
    }
};
