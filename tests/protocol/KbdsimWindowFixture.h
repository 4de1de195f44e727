#pragma once
// The real main window against the in-process simulated keyboard, with the
// program's English texts: connect, pump until something happens, look at
// what was sent.

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "KeyvaneFixture.h"
#include "LinkWritten.h"
#include "LocalBackend.h"
#include "ProtocolCodes.h"
#include "PumpUntil.h"
#include "RecordingBackend.h"
#include "WindowCaptions.h"
#include "vcl/Dialogs.h"
#include "win/Messages.h"

class KbdsimWindowFixture : public KeyvaneFixture {
protected:
    void SetUp() override {
        KeyvaneFixture::SetUp();
        WriteFile("Skin.ini", "[Language]\nName=English.ini\n");
    }

    void TearDown() override {
        form_.reset();
        hid::RemoveAllBackends();
        KeyvaneFixture::TearDown();
    }

    // Starts the simulated keyboard and the window (the poll's timer runs).
    // A window and a simulator from before are replaced.
    TMainForm& StartWith(const kbdsim::SimConfig& config = kbdsim::SimConfig{}) {
        form_.reset();
        hid::RemoveAllBackends();
        sim_ = kbdsim::Simulator::Create(config);
        recorder_ =
            std::make_shared<RecordingBackend>(std::make_shared<kbdsim::LocalBackend>(sim_));
        hid::InstallBackend(recorder_);
        // Not shown: nothing here needs painting, and painting runs in Qt's
        // pooled threads, which the thread sanitizer cannot see into.
        return Start();
    }

    // One tick of the poll, as the timer would give it, and the replies that
    // follow until the window knows what it found.
    void Poll(TMainForm& form) { form.Timer1Timer(form.Timer1); }

    // Connects to the keyboard and waits for the chain of reads to end: the
    // buzzer settings asked for and taken.
    void ConnectKeyboard(TMainForm& form) {
        Poll(form);
        ASSERT_TRUE(PumpUntil([&] { return ChainEnded(form); })) << Codes();
    }

    // Started, connected, and with nothing sent yet as far as the test sees.
    TMainForm& Connected(const kbdsim::SimConfig& config = kbdsim::SimConfig{}) {
        TMainForm& form = StartWith(config);
        ConnectKeyboard(form);
        recorder_->Clear();
        return form;
    }

    bool ChainEnded(TMainForm& form) {
        return SentCount(70) == 1 &&
               form.BuzzerBlock ==
                   sim_->WithModel([](kbdsim::KeyboardModel& m) { return m.Areas().buzzer; });
    }

    // A copy of everything the simulated keyboard stores now.
    kbdsim::DeviceAreas SimAreas() {
        return sim_->WithModel([](kbdsim::KeyboardModel& m) { return m.Areas(); });
    }

    int SentCount(int code) {
        int count = 0;
        for (int sent : recorder_->SentCodes()) {
            count += sent == code ? 1 : 0;
        }
        return count;
    }

    // The command bytes sent from the `first`, with the version request's
    // retries counted once: while its answer is late (over a second on a
    // loaded machine) the request is repeated, a second after the one
    // before, at most three times. A repeat sooner than that, or a fourth
    // repeat, is one too many and is kept.
    std::vector<int> SentCodesWithoutRetries(std::size_t first = 0) {
        using namespace std::chrono_literals;
        // The retry's second, less what a loaded machine may add to the
        // writing of the request before it; a request sent twice in a row
        // comes milliseconds apart.
        constexpr auto kRetryAfter = 700ms;
        constexpr int kRetries = 3;
        const std::vector<SentCode> sent = recorder_->SentCodesAt();
        std::vector<int> codes;
        std::chrono::steady_clock::time_point askedAt;
        int retries = 0;
        for (std::size_t i = first; i < sent.size(); ++i) {
            const SentCode& s = sent[i];
            const bool version = s.Code == CMD_GET_VERSION || s.Code == BL_CMD_GET_VERSION;
            const bool retry = version && !codes.empty() && codes.back() == s.Code &&
                               s.At - askedAt >= kRetryAfter && retries < kRetries;
            if (!retry) {
                codes.push_back(s.Code);
                retries = 0;
            } else {
                ++retries;
            }
            askedAt = s.At;
        }
        return codes;
    }

    std::string Codes() {
        std::string text;
        for (int code : recorder_->SentCodes()) {
            text += std::to_string(code) + " ";
        }
        return text;
    }

    std::string Text(int id) {
        std::string text = form_->LookupText(id);
        EXPECT_NE(text, "Lng Error!") << id;
        return text;
    }

    // A user's click: only an enabled button reacts.
    static void Press(TButton* button) {
        ASSERT_TRUE(button->Enabled()) << button->Name();
        button->Click();
    }

    static bool Written(TMainForm& form) {
        return form.RwHid == nullptr || LinkWritten(*form.RwHid);
    }

    // Pumped until everything the window sent has been written and the
    // writer's progress for it handled. The keyboard's reply to a request
    // can come before the writer has told the window that the request was
    // written: an action taken at the reply would otherwise see that
    // request's progress among its own.
    void WaitUntilWritten(TMainForm& form) {
        ASSERT_TRUE(PumpUntil([&] { return Written(form); }));
        ProcessMessages();
    }

    // Pressed, and pumped until what it sent has gone out: a cable pulled
    // after this finds the transfer waiting for its reply, never a write
    // half done (which would rightly say that writing failed). A writer's
    // run that ended before the press, and is told only now, is not taken
    // for the press's own.
    void PressAndSend(TMainForm& form, TButton* button) {
        const std::uint32_t ends = form.WriterEnds;
        Press(button);
        ASSERT_TRUE(PumpUntil([&] { return form.WriterEnds != ends && Written(form); }));
    }

    // Without a keyboard each button, pressed, says so (text 211) and stays
    // usable; nothing is sent.
    void ExpectRefusedWithoutKeyboard(std::initializer_list<TButton*> buttons) {
        for (TButton* button : buttons) {
            modal_.ClearLog();
            Press(button);
            EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(211)}) << button->Name();
            EXPECT_TRUE(button->Enabled()) << button->Name();
        }
        ProcessMessages();
        EXPECT_TRUE(recorder_->SentCodes().empty()) << Codes();
    }

    std::shared_ptr<kbdsim::Simulator> sim_;
    std::shared_ptr<RecordingBackend> recorder_;
};
