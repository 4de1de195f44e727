// Writes PNG screenshots of Glowvane's window while generated sound streams
// in real time and the simulated keyboard takes the band reports, with the
// settings shipped for 48 kHz: a single tone, a chord with noise at 96 and
// 144 pixels per inch, and the window after the sound card failed; then each
// page of the settings dialog at 96 and 144 pixels per inch. Runs without a
// display or sound server.
//
//   glowvane_screenshots <output folder>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "Form1.h"
#include "LocalBackend.h"
#include "ProgramFolder.h"
#include "Screen.h"
#include "TwCfg.h"
#include "audio/GeneratedSource.h"
#include "vcl/ScriptedModal.h"
#include "win/Messages.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kPacketFrames = kRate / 100;

struct Partial {
    double hz;
    double amplitude;  // of full scale
};

// Real-time packets of a sum of sines and some pink noise (equal power per
// octave, as music roughly has), phase-continuous.
class Sound {
public:
    Sound(std::vector<Partial> partials, double noise)
        : partials_(std::move(partials)), noise_(noise) {}

    std::vector<std::uint8_t> NextPacket() {
        std::vector<std::uint8_t> frames(2 * kPacketFrames);
        std::normal_distribution<double> gauss(0.0, 1.0);
        for (std::uint32_t i = 0; i < kPacketFrames; ++i, ++t_) {
            double s = noise_ > 0 ? noise_ * Pink(gauss(random_)) : 0.0;
            for (const Partial& p : partials_) {
                s += p.amplitude * std::sin(2 * std::numbers::pi * p.hz * t_ / kRate);
            }
            const double sample = std::clamp(128.0 + 127.0 * s, 0.0, 255.0);
            frames[2 * i] = frames[2 * i + 1] = static_cast<std::uint8_t>(sample);
        }
        return frames;
    }

private:
    // White noise through three low passes (a well-known pinking filter);
    // about the white noise's own level.
    double Pink(double white) {
        b0_ = 0.99765 * b0_ + white * 0.0990460;
        b1_ = 0.96300 * b1_ + white * 0.2965164;
        b2_ = 0.57000 * b2_ + white * 1.0526913;
        return (b0_ + b1_ + b2_ + white * 0.1848) * 0.25;
    }

    std::vector<Partial> partials_;
    double noise_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
    std::uint64_t t_ = 0;
    std::mt19937 random_{7};
};

struct Shot {
    const char* name;
    int ppi;
    bool soundCard;
    std::vector<Partial> partials;
    double noise;
};

bool Save(QWidget* widget, const fs::path& file) {
    const QImage image = widget->grab().toImage();
    if (!image.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s (%dx%d)\n", file.c_str(), image.width(), image.height());
    return true;
}

// Handles messages for `ms` milliseconds of wall time.
void RunFor(int ms) {
    QTimer heartbeat;
    heartbeat.start(5);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        WaitAndProcessMessages();
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const fs::path output = argv[1];
    TApplication application(argc, argv);
    ScriptedModal answerer;
    fs::create_directories(output);
    const QTemporaryDir temporary(QDir::tempPath() + "/glowvane_shots.XXXXXX");
    if (!temporary.isValid()) {
        std::fprintf(stderr, "cannot make a program folder: %s\n",
                     temporary.errorString().toLocal8Bit().constData());
        return 1;
    }
    const fs::path folder = temporary.path().toStdString();
    SetProgramFolder(folder.string());
    SetScreenSize(2560, 1440);
    fs::create_directories(folder / "LedEffCfg");
    fs::copy_file(fs::path(KV_SHIPPED_SETTINGS) / "48000Config.ini",
                  folder / "LedEffCfg" / "48000Config.ini");

    const std::vector<Partial> chord = {{110, 0.16}, {220, 0.12},  {330, 0.08},  {440, 0.10},
                                        {880, 0.05}, {1320, 0.03}, {2640, 0.02}, {5000, 0.01}};
    const Shot shots[] = {
        {"tone-1kHz_96", 96, true, {{1000, 0.5}}, 0.0},
        {"chord_96", 96, true, chord, 0.12},
        {"chord_144", 144, true, chord, 0.12},
        {"no-sound-card_96", 96, false, {}, 0.0},
    };

    int failures = 0;
    for (const Shot& shot : shots) {
        SetScreenPixelsPerInch(shot.ppi, shot.ppi);
        auto source = std::make_shared<audio::GeneratedSource>(kRate);
        audio::SetCaptureFactory([&]() -> std::shared_ptr<audio::CaptureStream> {
            if (!shot.soundCard) {
                return nullptr;
            }
            return source;
        });
        auto simulator = kbdsim::Simulator::Create();
        auto backend = std::make_shared<kbdsim::LocalBackend>(simulator);
        hid::InstallBackend(backend);

        auto* form = new TForm1(nullptr);
        form->Show();
        form->Timer1Timer(form->Timer1);  // connect now rather than in a second
        Sound sound(shot.partials, shot.noise);
        QTimer feeder;
        QObject::connect(&feeder, &QTimer::timeout,
                         [&] { source->PushFrames(sound.NextPacket()); });
        if (shot.soundCard) {
            feeder.start(10);
        }
        RunFor(1500);
        failures += !Save(form->Widget(), output / (std::string(shot.name) + ".png"));
        feeder.stop();
        form->Close();
        delete form;
        hid::RemoveBackend(backend);
        audio::SetCaptureFactory({});
    }
    // The settings dialog over a running window, each page.
    for (int ppi : {96, 144}) {
        SetScreenPixelsPerInch(ppi, ppi);
        auto source = std::make_shared<audio::GeneratedSource>(kRate);
        audio::SetCaptureFactory([&]() -> std::shared_ptr<audio::CaptureStream> { return source; });
        auto* form = new TForm1(nullptr);
        form->Show();
        auto* dialog = new TwCfg(form, form, &form->State->ConfigBlock, form->State.get());
        dialog->Show();
        const char* pages[] = {"keyboard-bands", "display-bands", "colours"};
        for (int page = 0; page < 3; ++page) {
            dialog->PageControl1->SetActivePage(dialog->PageControl1->Pages(page));
            RunFor(200);
            failures += !Save(dialog->Widget(), output / ("config-" + std::string(pages[page]) +
                                                          "_" + std::to_string(ppi) + ".png"));
        }
        delete dialog;
        form->Close();
        delete form;
        audio::SetCaptureFactory({});
    }
    return failures == 0 ? 0 : 1;
}
