// One key icon: what it shows of a function layer, and that it reads nothing
// outside the layer.
#include <cstring>

#include "KeyvaneFixture.h"

namespace {

// Each test starts with a skin file naming the English language file, written after the base
// set-up and before the test calls Start().
class KeyIcon : public KeyvaneFixture {
protected:
    void SetUp() override {
        KeyvaneFixture::SetUp();
        WriteFile("Skin.ini", "[Language]\nName=English.ini\n");
    }

    // Counts pixels exactly equal to the colour in rows top to bottom - 1 and columns 0 to width -
    // 1; the tests use it to find white label text in one half of the icon.
    static int CountColour(TCanvas* canvas, int top, int bottom, int width, TColor colour) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                count += canvas->Pixel(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(KeyIcon, ShowsBothSlotsOfItsKey) {
    TMainForm& form = Start();
    const std::uint8_t slotA[4] = {KF_KEY, 0x04, 0, 0};  // A
    const std::uint8_t slotB[4] = {KF_DISABLE_KEY, 0, 0, 0};
    // A layer keeps the lower slot of key k at byte 4 × k and the upper slot 704 bytes further on,
    // so key 42's slots start at bytes 168 and 872.
    std::memcpy(form.FunctionLayer[3].data() + 4 * 42, slotA, 4);
    std::memcpy(form.FunctionLayer[3].data() + 704 + 4 * 42, slotB, 4);
    auto* image = new TImage(form.TabSheet1);
    image->SetTag(42);
    image->SetBounds(0, 0, 60, 56);
    form.DrawKeyIcon(image, 3);

    TCanvas* canvas = image->Canvas();
    EXPECT_EQ(canvas->Pixel(0, 0), 0x977326);   // frame
    EXPECT_EQ(canvas->Pixel(2, 2), 0xFFB56A);   // fill
    EXPECT_EQ(canvas->Pixel(5, 28), 0x977326);  // the dotted line between the halves
    EXPECT_EQ(canvas->Pixel(4, 28), 0xFFB56A);  // which starts 5 pixels in
    // Both labels are drawn in white, one in each half.
    EXPECT_GT(CountColour(canvas, 1, 27, 60, clWhite), 0);
    EXPECT_GT(CountColour(canvas, 29, 55, 60, clWhite), 0);

    std::string upper;
    std::string lower;
    const KeyFunction b{KF_DISABLE_KEY, 0, 0, 0};
    const KeyFunction a{KF_KEY, 0x04, 0, 0};
    form.KeyFunctionDescription(&b, 0, upper);
    form.KeyFunctionDescription(&a, 0, lower);
    // The hint joins the two descriptions, upper first, with a CR LF between them.
    EXPECT_EQ(image->Hint(), "Upper: " + upper + "\r\nLower: " + lower);
    EXPECT_TRUE(image->ShowHint());

    // An empty upper slot has no label.
    std::memset(form.FunctionLayer[3].data() + 704 + 4 * 42, 0, 4);
    // Redrawing the same image after the upper slot is zeroed must leave no white in the upper
    // half, so the old label does not survive the redraw.
    form.DrawKeyIcon(image, 3);
    EXPECT_EQ(CountColour(canvas, 1, 27, 60, clWhite), 0);
}

TEST_F(KeyIcon, AKeyOrLayerOutsideTheAreaDrawsNothing) {
    TMainForm& form = Start();
    // Key 176 is one past the 704 ÷ 4 slots of a block, 255 and -1 lie further out, and layers 8
    // and 255 are out of range; none of them may draw or set a hint.
    for (const auto& [tag, layer] : {std::pair{176, 0}, std::pair{255, 0}, std::pair{-1, 0},
                                     std::pair{5, 8}, std::pair{5, 255}}) {
        auto* image = new TImage(form.TabSheet1);
        image->SetTag(tag);
        image->SetBounds(0, 0, 40, 40);
        form.DrawKeyIcon(image, static_cast<std::uint8_t>(layer));
        EXPECT_EQ(image->Canvas()->Pixel(0, 0), clWhite) << tag << " " << layer;
        EXPECT_EQ(image->Hint(), "") << tag << " " << layer;
        delete image;
    }
}

}  // namespace
