// Paint boxes and speed buttons: controls that paint themselves over their
// parent.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "Screen.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ScriptedModal.h"
#include "vcl/StdCtrls.h"

namespace {

// Fixture: a borderless 120 x 80 navy form at 96 dpi. Any pixel that no control paints reads as
// clNavy. With no frame, a control's Left and Top index the grabbed image directly, which At and
// Count rely on. TearDown frees the form before it resets the scale.
class GraphicControls : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenPixelsPerInch(96, 96);
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetBorderStyle(bsNone);
        form_->SetClientSize(120, 80);
        // Navy is the background that every "left unpainted" check compares against.
        form_->SetColor(clNavy);
    }
    void TearDown() override {
        form_.reset();
        SetScreenPixelsPerInch(0, 0);
    }

    // The form as the screen shows it.
    QImage Shown() {
        // Grabs the widget as it renders now and converts it to RGB32, so every image At reads has
        // the same pixel format.
        return form_->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static TColor At(const QImage& image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        // Rebuilds a TColor from the three channels, so a comparison with clRed or clLime is
        // exact; smoothed pixels in other shades never match.
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }

    // Pixels of `colour` inside a control's bounds.
    static int Count(const QImage& image, const TControl& control, TColor colour) {
        // Walks the half-open rectangle from Left,Top to Left+Width,Top+Height. For a 23 x 22
        // button at 10,10 that is x 10..32 and y 10..31, 506 pixels in all.
        int n = 0;
        for (int y = control.Top(); y < control.Top() + control.Height(); ++y) {
            for (int x = control.Left(); x < control.Left() + control.Width(); ++x) {
                n += At(image, x, y) == colour;
            }
        }
        return n;
    }

    std::unique_ptr<TForm> form_;
};

TEST_F(GraphicControls, PaintBoxShowsWhatOnPaintDrewOverTheParentsColour) {
    auto* box = new TPaintBox(form_.get());
    box->SetBounds(10, 10, 50, 40);
    int paints = 0;
    box->OnPaint = [&](TObject* sender) {
        // The handler must get the box itself as sender.
        EXPECT_EQ(sender, box);
        ++paints;
        TCanvas* canvas = box->Canvas();
        canvas->Brush().Color = clRed;
        canvas->Pen().Color = clRed;
        // The box's own coordinates are used, so 0,0..20,10 fills box pixels 0..19 by 0..9. With
        // the box at 10,10 those are form pixels 10..29 by 10..19, hence red at (10,10) and
        // (29,19) and navy at (30,10).
        canvas->Rectangle(0, 0, 20, 10);
    };
    form_->Show();
    const QImage image = Shown();
    EXPECT_GE(paints, 1);
    EXPECT_EQ(At(image, 10, 10), clRed);
    EXPECT_EQ(At(image, 29, 19), clRed);
    EXPECT_EQ(At(image, 30, 10), clNavy);  // left unpainted: the parent shows
    // (59,49) is the box's last pixel: 10+50-1 by 10+40-1.
    EXPECT_EQ(At(image, 59, 49), clNavy);
    EXPECT_EQ(At(image, 5, 5), clNavy);  // outside the box

    // Each paint starts afresh: what the last one drew is gone.
    box->OnPaint = nullptr;
    // With no handler, a repaint must show navy again, so nothing from the earlier paint is kept.
    box->Invalidate();
    EXPECT_EQ(At(Shown(), 10, 10), clNavy);
}

TEST_F(GraphicControls, PaintBoxDrawingAWholePictureLeavesThatPictureAlone) {
    auto* box = new TPaintBox(form_.get());
    box->SetBounds(0, 0, 120, 80);
    // A separate bitmap, the box's full 120 x 80, filled green.
    TBitmap picture(120, 80);
    picture.Canvas()->Brush().Color = clGreen;
    picture.Canvas()->FillRect(Rect(0, 0, 120, 80));
    box->OnPaint = [&](TObject*) {
        TCanvas* canvas = box->Canvas();
        canvas->Draw(0, 0, picture);
        canvas->Pen().Color = clRed;  // drawn over it, on the box only
        canvas->MoveTo(0, 5);
        canvas->LineTo(120, 5);
    };
    form_->Show();
    QImage image = Shown();
    // (50,5) lies on the red line and (50,40) shows the picture alone. The bitmap's own pixel at
    // (50,5) stays green, so drawing on the box's canvas leaves the picture as it was.
    EXPECT_EQ(At(image, 50, 5), clRed);
    EXPECT_EQ(At(image, 50, 40), clGreen);
    EXPECT_EQ(picture.Canvas()->Pixel(50, 5), clGreen);

    // The picture changed afterwards: the box shows it as it is when painted.
    picture.Canvas()->SetPixel(50, 40, clYellow);
    // The new handler draws only the picture, so the red line must be gone and the yellow pixel
    // set afterwards must show.
    box->OnPaint = [&](TObject*) { box->Canvas()->Draw(0, 0, picture); };
    box->Repaint();
    image = Shown();
    EXPECT_EQ(At(image, 50, 40), clYellow);
    EXPECT_EQ(At(image, 50, 5), clGreen);
}

TEST_F(GraphicControls, FlatSpeedButtonShowsItsSymbolInTheFontColourOverWhatLiesBeneath) {
    auto* button = new TSpeedButton(form_.get());
    // At 10,10 and 23 x 22 the button covers 10..32 by 10..31; (10,10) and (32,31) are its
    // opposite corners.
    button->SetBounds(10, 10, 23, 22);
    button->SetFlat(true);
    button->Font().SetHeight(-16);
    button->Font().SetColor(clLime);
    form_->Show();

    for (TButtonSymbol symbol :
         {bsyTriangleLeft, bsyTriangleRight, bsyMinimize, bsyClose, bsyGear}) {
        button->SetSymbol(symbol);
        const QImage image = Shown();
        // More than 10 lime pixels counts as the symbol being drawn; its exact shape is not
        // checked.
        EXPECT_GT(Count(image, *button, clLime), 10) << symbol;
        // No frame while the mouse is elsewhere: the corners are the form's.
        EXPECT_EQ(At(image, 10, 10), clNavy) << symbol;
        EXPECT_EQ(At(image, 32, 31), clNavy) << symbol;
    }

    // The triangles point the way their names say: the base holds most of
    // the ink.
    auto inkCentreX = [&](TButtonSymbol symbol) {
        button->SetSymbol(symbol);
        const QImage image = Shown();
        double sum = 0, n = 0;
        for (int y = 10; y < 32; ++y) {
            for (int x = 10; x < 33; ++x) {
                if (At(image, x, y) == clLime) {
                    sum += x;
                    ++n;
                }
            }
        }
        return sum / n;
    };
    EXPECT_GT(inkCentreX(bsyTriangleLeft), inkCentreX(bsyTriangleRight));

    // A new font colour shows at once.
    button->Font().SetColor(clYellow);
    // Two fresh grabs after the colour change: yellow shows, and not one lime pixel is left in the
    // button.
    EXPECT_GT(Count(Shown(), *button, clYellow), 10);
    EXPECT_EQ(Count(Shown(), *button, clLime), 0);
}

TEST_F(GraphicControls, SpeedButtonCaptionWithoutSymbolAndAFrameUnlessFlat) {
    auto* button = new TSpeedButton(form_.get());
    button->SetBounds(10, 10, 40, 22);
    button->SetCaption("OK");
    button->Font().SetColor(clLime);
    form_->Show();
    const QImage image = Shown();
    // Green above 160 with red and blue below 100 counts as text, so blended edge pixels between
    // clLime (0,255,0) and the face still count.
    int green = 0;  // the text is smoothed: count what is mostly its colour
    for (int y = 10; y < 32; ++y) {
        for (int x = 10; x < 50; ++x) {
            const TColor c = At(image, x, y);
            green += GetGValue(c) > 160 && GetRValue(c) < 100 && GetBValue(c) < 100;
        }
    }
    EXPECT_GT(green, 5);
    // The corner at (10,10) is not navy, because a button that is not flat paints its own face
    // over the form.
    EXPECT_NE(At(image, 10, 10), clNavy);  // a button that is not flat has its face and edge
}

TEST_F(GraphicControls, SpeedButtonClicksOnReleaseOnlyWhileEnabledAndGreysOut) {
    auto* button = new TSpeedButton(form_.get());
    button->SetBounds(10, 10, 23, 22);
    button->SetFlat(true);
    button->SetSymbol(bsyClose);
    button->Font().SetColor(clLime);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    form_->Show();

    // Coordinates are in the button's own pixels, inside its 23 x 22.
    ClickAt(*button, 11, 11);
    EXPECT_EQ(clicks, 1);
    // A right-button click does not run OnClick.
    ClickAt(*button, 11, 11, mbRight);
    EXPECT_EQ(clicks, 1);

    // Disabled: the click is ignored, and the symbol is drawn in clGrayText instead of the font
    // colour. ColorToRGB turns that system colour into the RGB value that the pixels hold.
    button->SetEnabled(false);
    ClickAt(*button, 11, 11);
    EXPECT_EQ(clicks, 1);
    const QImage image = Shown();
    EXPECT_EQ(Count(image, *button, clLime), 0);
    EXPECT_GT(Count(image, *button, ColorToRGB(clGrayText)), 10);
}

}  // namespace

TEST_F(GraphicControls, PanelDrawsItsBevelUnlessItHasNone) {
    // The first panel keeps its default outer bevel and the second has none. The face is read at
    // (29,19), the raised panel's middle (4+25, 4+15).
    auto* raised = new TPanel(form_.get());
    raised->SetBounds(4, 4, 50, 30);
    auto* plain = new TPanel(form_.get());
    plain->SetBounds(60, 4, 50, 30);
    plain->SetBevelOuter(bvNone);
    form_->Show();
    const QImage image = Shown();
    const TColor face = At(image, 29, 19);
    // (4,4) and (53,33) are the raised panel's first and last pixels, and both differ from its
    // face.
    EXPECT_NE(At(image, 4, 4), face);  // the raised edge
    EXPECT_NE(At(image, 53, 33), face);
    // The plain panel's corners (60,4) and (109,33) match its middle (85,19), so it has no edge.
    EXPECT_EQ(At(image, 60, 4), At(image, 85, 19));
    EXPECT_EQ(At(image, 109, 33), At(image, 85, 19));
    EXPECT_EQ(plain->BevelOuter(), bvNone);
}
