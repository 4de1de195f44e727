// From captured packets to the picture: sample blocks, the transform, the
// drawing into BackBuffer, the fall of the bars and marks, the paint.
#include "BandMagnitudes.h"
#include "BarDisplay.h"
#include "Form1.h"
#include "IncrementalDisplay.h"
#include "SampleBlocks.h"

void TForm1::OnAudioData(TMessage& Message) {
    // Packets posted before the capture stopped find no capture object.
    if (Closing != 0 || State->Audio == nullptr) {
        TForm::Dispatch(Message);
        return;
    }
    const AudioDataResult result = TakeAudioPacket(*State, AccumulatedBytes, *State->Audio);
    if (result.render) {
        RenderSpectrum();
    }
    if (result.passOn) {
        TForm::Dispatch(Message);
    }
}

// The transform is made even while the window is hidden: the keyboard's
// bands are read from it.
void TForm1::RenderSpectrum() {
    TransformSampleWindow(*State);
    if (State->HiddenToTray != 0 || State->BackBuffer == nullptr) {
        return;
    }
    RunDueFalls();
    // Only what changed is drawn and shown anew (IncrementalDisplay.h).
    for (const TRect& area : picture_->Draw(*State, *State->Audio)) {
        pb1->InvalidateRect(area);
    }
}

// One fall tick.
void TForm1::Timer3Timer(TObject*) {
    if (Closing == 0 && State->BackBuffer != nullptr) {
        UpdateFalls(*State);
    }
}

// Timer3 is deferred (Form1Layout.cpp): only a picture shows where the bars
// and marks have fallen to, so rather than waking the program every few
// milliseconds the ticks due by now run here, at the timer's pace, before a
// picture is drawn. Once a tick moves nothing, no later one would: the rest
// are skipped, and a window shown again after hours catches up at once.
void TForm1::RunDueFalls() {
    if (Closing != 0 || State->BackBuffer == nullptr) {
        return;
    }
    for (std::uint64_t due = Timer3->TakeDueTicks(); due > 0; --due) {
        if (!UpdateFalls(*State)) {
            break;
        }
    }
}

void TForm1::pb1Paint(TObject*) {
    if (State->HiddenToTray == 0 && State->BackBuffer != nullptr) {
        pb1->Canvas()->Draw(0, 0, *State->BackBuffer);
    }
}
