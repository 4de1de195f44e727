// The scroll box: it clips its children, gets the wheel turns over a child
// that does not take them, and the keyboard focus goes where it is given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "Screen.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ScriptedModal.h"
#include "vcl/ScrollBox.h"

namespace {

// A borderless 200x150 navy form holds a 100x80 box at (20,10); inside it is a 300x400 image,
// larger than the box, so clipping can be seen.
class ScrollBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed 96 DPI keeps the bounds in exact pixels; TearDown resets it with 0, 0.
        SetScreenPixelsPerInch(96, 96);
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetBorderStyle(bsNone);
        form_->SetClientSize(200, 150);
        form_->SetColor(clNavy);
        box_ = new TScrollBox(form_.get());
        box_->SetBounds(20, 10, 100, 80);
        image_ = new TImage(box_);
        image_->SetBounds(0, 0, 300, 400);
        TCanvas* canvas = image_->Canvas();
        canvas->Brush().Color = clRed;
        canvas->Pen().Color = clRed;
        // The red rectangle covers the whole image, so any red pixel in a grab comes from the
        // image.
        canvas->Rectangle(0, 0, 300, 400);
        box_->OnMouseWheel = [this](TObject* sender, TShiftState shift, int delta, TPoint,
                                    bool& handled) {
            turns_.push_back({sender, shift, delta});
            // The tests expect WheelAt to return this flag, so `handle_` decides whether a turn
            // counts as handled.
            handled = handle_;
        };
    }
    void TearDown() override {
        // Deleting the form also deletes the box and image, which it owns, before the DPI is
        // reset.
        form_.reset();
        SetScreenPixelsPerInch(0, 0);
    }

    // A sideways tilt of the wheel straight at the box.
    bool Tilt() {
        const QPointF at(5, 5);
        // The angle delta (120, 0) has only an x part, which makes this a horizontal tilt.
        QWheelEvent event(at, box_->Widget()->mapToGlobal(at), QPoint(), QPoint(120, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box_->Widget(), &event);
        return event.isAccepted();
    }

    struct Seen {
        TObject* sender;
        TShiftState shift;
        int delta;
    };
    std::unique_ptr<TForm> form_;
    TScrollBox* box_ = nullptr;
    TImage* image_ = nullptr;
    std::vector<Seen> turns_;
    bool handle_ = false;
};

TEST_F(ScrollBoxes, WheelTurnsOverTheChildReachTheBox) {
    // An unhandled turn still reaches the box's handler, with the box as sender and the shift
    // state kept.
    EXPECT_FALSE(WheelAt(*image_, 5, 5, -120, ssShift));
    handle_ = true;
    EXPECT_TRUE(WheelAt(*image_, 5, 5, 240));
    ASSERT_EQ(turns_.size(), 2u);
    EXPECT_EQ(turns_[0].sender, box_);
    EXPECT_EQ(turns_[0].delta, -120);
    EXPECT_EQ(turns_[0].shift, static_cast<TShiftState>(ssShift));
    EXPECT_EQ(turns_[1].delta, 240);
    // A sideways tilt is no wheel turn.
    EXPECT_FALSE(Tilt());
    // The tilt is not accepted and never reaches the handler, so only the two earlier turns are
    // recorded.
    EXPECT_EQ(turns_.size(), 2u);
}

TEST_F(ScrollBoxes, ShowsOnlyWhatLiesInsideItAndMovesNothingItself) {
    // The image is moved up by 50. The wheel turn below must leave Top at -50, because the box
    // scrolls nothing on its own.
    image_->SetTop(-50);
    WheelAt(*image_, 5, 5, -120);
    EXPECT_EQ(image_->Top(), -50);
    const QImage shown = form_->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto red = [&](int x, int y) { return shown.pixel(x, y) == qRgb(255, 0, 0); };
    // The box covers x 20..119 and y 10..89, so both corners are red, while x 120, y 90 and x 19
    // lie outside it and show the form.
    EXPECT_TRUE(red(20, 10));
    EXPECT_TRUE(red(119, 89));
    EXPECT_FALSE(red(120, 50));  // right of the box
    EXPECT_FALSE(red(50, 90));   // below it
    EXPECT_FALSE(red(19, 50));
}

TEST_F(ScrollBoxes, FocusGoesWhereItIsGiven) {
    auto* panel = new TPanel(form_.get());
    panel->SetBounds(130, 10, 50, 50);
    form_->Show();
    // Focus can only be checked in an active window, so the form is shown and activated first.
    QApplication::setActiveWindow(form_->Widget());
    box_->SetFocus();
    EXPECT_TRUE(box_->Focused());
    // Giving the panel focus takes it from the box.
    panel->SetFocus();
    EXPECT_TRUE(panel->Focused());
    EXPECT_FALSE(box_->Focused());
}

}  // namespace
