#include "GlowvaneIcon.h"

#include <iterator>

namespace {

// Heights of the bars in eighths of the inner height, low to high frequencies:
// the shape of music, loud bass falling off to the top.
constexpr int kBars[] = {5, 8, 7, 6, 7, 5, 4, 3};
constexpr TColor kBackground = 0x000000;
constexpr TColor kGreen = 0x32FF14;  // the bars' and frame's default colour
constexpr TColor kPeak = 0x32C8FF;   // the peak marks' default colour

}  // namespace

std::unique_ptr<TBitmap> DrawGlowvaneIcon(int size) {
    auto bitmap = std::make_unique<TBitmap>(size, size);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush().Color = kBackground;
    canvas->Pen().Color = kGreen;
    canvas->Rectangle(0, 0, size, size);

    const int count = static_cast<int>(std::size(kBars));
    const int inner = size - 4;  // inside the frame and a pixel of gap
    const int pitch = inner / count;
    const int width = pitch > 2 ? pitch - 1 : pitch;
    const int left = 2 + (inner - pitch * count) / 2;
    const int bottom = size - 2;
    for (int i = 0; i < count; ++i) {
        const int height = inner * kBars[i] / 8;
        const int x = left + i * pitch;
        canvas->Brush().Color = kGreen;
        canvas->FillRect(Rect(x, bottom - height, x + width, bottom));
        // A peak mark above each bar but the tallest.
        if (kBars[i] < 8 && size >= 24) {
            canvas->Brush().Color = kPeak;
            const int y = bottom - height - 2 - size / 24;
            canvas->FillRect(Rect(x, y, x + width, y + 1 + size / 48));
        }
    }
    return bitmap;
}
