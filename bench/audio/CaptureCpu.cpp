// CPU time the loopback capture takes while it streams: MyAudio on the
// default sink's monitor, each packet read on the GUI thread as the window
// reads it (levels, volume, down-mix). Counts every thread of the process:
// the sound server client's, the capture thread and the GUI thread.
//
//   bench/audio/capture-cpu.sh [seconds]   (plays a tone into a private server)

#include <sys/resource.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "MyAudio.h"
#include "win/MessageWindow.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class Reader : public MessageWindow {
public:
    MyAudio* audio = nullptr;
    long packets = 0;
    long loud = 0;

    void Dispatch(TMessage& message) override {
        if (message.Msg == WM_AUDIO_DATA && audio != nullptr) {
            std::uint32_t len = 0;
            if (audio->ReadSamples(buffer_.data(), static_cast<std::uint32_t>(buffer_.size()),
                                   &len)) {
                ++packets;
                double left, right;
                audio->GetChannelLevels(&left, &right);
                loud += left > 16;
            }
        }
        MessageWindow::Dispatch(message);
    }

private:
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(1u << 20);
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    Reader reader;
    MyAudio audio(reader.Handle());
    if (!audio.StartCapture()) {
        std::fprintf(stderr, "capture did not start (no sound server or no playback device)\n");
        return 1;
    }
    audio.SetFollowSystemVolume(true);
    reader.audio = &audio;
    WAVEFORMATEX format{};
    audio.GetCaptureFormat(&format);

    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = CpuSeconds() - cpu0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    reader.audio = nullptr;
    audio.StopCapture();

    std::printf("rate %u Hz, period %d ms: %ld packets in %.1f s (%ld with sound)\n",
                format.nSamplesPerSec, audio.GetPeriodMs(), reader.packets, wall, reader.loud);
    std::printf("CPU %.1f ms per second = %.2f%% of one core\n", 1000 * cpu / wall,
                100 * cpu / wall);
    return 0;
}
