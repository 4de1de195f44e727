// Latency from a tone's start to the first band frame that shows it:
// Glowvane's window (offscreen) on the default sound device, the simulated
// keyboard in-process, a tone switched on and off through pacat. Each cycle
// is split into the sound path (tone handed to pacat -> first captured
// packet that carries it, handled on the GUI thread) and Glowvane's own part
// (that packet -> the keyboard receives a band frame showing the tone).
//
//   bench/glowvane/glowvane-latency.sh [cycles]   (runs in a private sound server)
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "BandProtocol.h"
#include "Form1.h"
#include "LocalBackend.h"
#include "PacatPlayer.h"
#include "ProgramFolder.h"
#include "RunFolder.h"
#include "vcl/ScriptedModal.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr double kBin20Hz = 20.0 * 48000 / 4096;  // every keyboard band without settings
constexpr int kShows = 10;                        // a band byte of 10 or more shows the tone
                                                  // (28 at full swing, 0 in silence)

// The window, noting when it first handles a packet with sound in it.
class ProbeForm : public TForm1 {
public:
    explicit ProbeForm(TComponent* owner) : TForm1(owner) {}
    std::optional<Clock::time_point> loudSince;

    void Dispatch(TMessage& message) override {
        TForm1::Dispatch(message);
        if (message.Msg == WM_AUDIO_DATA && !loudSince && State->Audio != nullptr) {
            double left = 0, right = 0;
            State->Audio->GetChannelLevels(&left, &right);
            if (left > 50) {
                loudSince = Clock::now();
            }
        }
    }
};

void RunFor(int ms) {
    QTimer heartbeat;
    heartbeat.start(5);
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        WaitAndProcessMessages();
    }
}

void Report(const char* what, std::vector<double> v) {
    if (v.empty()) {
        std::printf("%-44s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%-44s median %5.1f ms  p90 %5.1f ms  min %5.1f  max %5.1f  (%zu)\n", what,
                v[v.size() / 2], v[v.size() * 9 / 10], v.front(), v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 20;
    TApplication application(argc, argv);
    ScriptedModal answerer;
    const RunFolder run("glowvane_latency");
    const std::filesystem::path& folder = run.Path();
    std::filesystem::create_directories(folder / "LedEffCfg");
    std::ofstream(folder / "LedEffCfg" / "48000Config.ini") << "[SamplingRate]\nVal=48000\n";
    SetProgramFolder(folder.string());

    const Clock::time_point simStart = Clock::now();
    auto simulator = kbdsim::Simulator::Create();
    hid::InstallBackend(std::make_shared<kbdsim::LocalBackend>(simulator));
    PacatPlayer player(PacatPlayer::Lead::Prompt);
    if (player.Failed()) {
        std::fprintf(stderr, "pacat could not play (is a sound server running?)\n");
        return 1;
    }
    auto* form = new ProbeForm(nullptr);
    form->Show();
    if (form->State->RenderEnabled == 0) {
        std::fprintf(stderr, "the capture did not start\n");
        return 1;
    }
    form->Timer1Timer(form->Timer1);
    RunFor(1000);

    std::vector<double> total, sound, own;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        simulator->WithModel([](kbdsim::KeyboardModel& m) { m.Music().ClearBandFrames(); });
        form->loudSince.reset();
        const int change = player.Play(kBin20Hz, 0.5);
        RunFor(500);
        player.Play(0, 0);
        RunFor(700);  // the bands fall silent before the next tone
        const Clock::time_point start = player.ChangedAt(change);
        std::optional<Clock::time_point> shown;
        for (const kbdsim::BandFrame& f : simulator->WithModel(
                 [](kbdsim::KeyboardModel& m) { return m.Music().BandFrames(); })) {
            const auto at = simStart + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(f.seconds));
            if (at >= start && f.frame[BAND_FRAME_FIRST_BAND] >= kShows) {
                shown = at;
                break;
            }
        }
        if (!shown || !form->loudSince) {
            std::fprintf(stderr, "cycle %d: the tone was not seen\n", cycle);
            continue;
        }
        total.push_back(Ms(*shown - start).count());
        sound.push_back(Ms(*form->loudSince - start).count());
        own.push_back(Ms(*shown - *form->loudSince).count());
    }
    std::printf("tone start -> first band frame showing it, %d cycles:\n", cycles);
    Report("  whole (tone handed to the sound server)", total);
    Report("  sound path (-> first packet with it)", sound);
    Report("  Glowvane (that packet -> band frame)", own);
    form->Close();
    delete form;
    return 0;
}
