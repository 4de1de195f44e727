// From captured packets to the picture: sample blocks, the transform, the
// drawing into BackBuffer, the fall of the bars and marks, the paint.
#include "Form1.h"
#include "SampleBlocks.h"
#include "Spectrum.h"
#include "SpectrumDrawing.h"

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
    DrawPicture(*State, *State->Audio);
    pb1->Invalidate();
}

void TForm1::Timer3Timer(TObject*) {
    if (Closing == 0 && State->BackBuffer != nullptr) {
        UpdateFalls(*State);
    }
}

void TForm1::pb1Paint(TObject*) {
    if (State->HiddenToTray == 0 && State->BackBuffer != nullptr) {
        pb1->Canvas()->Draw(0, 0, *State->BackBuffer);
    }
}
