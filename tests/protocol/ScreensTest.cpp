// Keyvane on the screens people have: the window scaled once by the screen's
// pixels per inch, every tab and picker within the screen's available area,
// and a page the window cannot show whole scrolls its lowest control into
// reach.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "FuncSelect.h"
#include "KbdsimWindowFixture.h"
#include "NumSelect.h"
#include "ScreenCases.h"
#include "vcl/Mouse.h"

namespace {

class Screens : public KbdsimWindowFixture {
protected:
    // The designed size at 96 dpi times the scale, within a pixel or two per
    // hundred, or the available area where that is smaller.
    static void ExpectScaled(int actual, int designed, double scale, int available,
                             const char* what) {
        const int wanted = std::min(static_cast<int>(designed * scale), available);
        EXPECT_LE(std::abs(actual - wanted), 1 + wanted / 50)
            << what << ": " << actual << " for " << wanted;
    }

    // The lowest control on a page, or the lowest that a click does
    // something on.
    static TControl* Lowest(TWinControl& root, const QWidget* page, bool clickable) {
        TControl* lowest = nullptr;
        for (int i = 0; i < root.ControlCount(); ++i) {
            TControl* control = root.Controls(i);
            if (!control->Widget()->isVisibleTo(page)) {
                continue;
            }
            TControl* candidate = !clickable || control->OnClick ? control : nullptr;
            if (auto* inner = dynamic_cast<TWinControl*>(control)) {
                TControl* below = Lowest(*inner, page, clickable);
                if (below != nullptr &&
                    (candidate == nullptr || Bottom(below, page) > Bottom(candidate, page))) {
                    candidate = below;
                }
            }
            if (candidate != nullptr &&
                (lowest == nullptr || Bottom(candidate, page) > Bottom(lowest, page))) {
                lowest = candidate;
            }
        }
        return lowest;
    }
    static int Bottom(const TControl* control, const QWidget* page) {
        return control->Widget()->mapTo(page, QPoint(0, control->Height())).y();
    }
};

TEST_F(Screens, TheWindowIsScaledOnceAndEveryTabFitsTheScreen) {
    for (const ScreenCase& screen : kScreenCases) {
        SCOPED_TRACE(screen.name);
        UseScreen(screen);
        const double scale = screen.ppi / 96.0;
        const int available = AvailableHeight(screen);
        TMainForm& form = Connected();
        form.Show();
        ProcessMessages();
        EXPECT_FLOAT_EQ(form.DpiScale, static_cast<float>(scale));
        ExpectScaled(form.Width(), 1277, scale, screen.width, "width");
        for (TTabSheet* sheet :
             {form.TabSheet1, form.TabSheet2, form.TabSheet9, form.TabSheet8, form.TabSheet10,
              form.TabSheet11, form.TabSheet12, form.TabSheet13}) {
            ClickTab(form.PageControl1, sheet);
            ProcessMessages();
            const bool tall = sheet == form.TabSheet2 || sheet == form.TabSheet12;
            ExpectScaled(form.Height(), tall ? 740 : 530, scale, available, sheet->Name().c_str());
            ExpectWithinScreen(form, screen, sheet->Name().c_str());
        }

        // The custom-backlight tab is the tallest. The user scrolls its page
        // to the end: the lowest control shows whole, and the lowest key of
        // the keyboard's picture takes a click.
        ClickTab(form.PageControl1, form.TabSheet12);
        ProcessMessages();
        QWidget* page = form.TabSheet12->Widget();
        TControl* lowest = Lowest(*form.TabSheet12, page, false);
        TControl* key = Lowest(*form.TabSheet12, page, true);
        ASSERT_NE(lowest, nullptr);
        ASSERT_NE(key, nullptr);
        for (int notch = 0; notch < 20; ++notch) {
            WheelAt(*form.TabSheet12, 5, 5, -120);
        }
        const QPoint lowerEdge =
            lowest->Widget()->mapTo(form.Widget(), QPoint(0, lowest->Height() - 1));
        EXPECT_LT(lowerEdge.y(), form.ClientHeight()) << lowest->Name();
        ASSERT_TRUE(CanBeClicked(*key));
        modal_.AnswerColor(RGB(1, 2, 3));
        ClickAt(*key, key->Width() / 2, key->Height() / 2);
        ASSERT_EQ(modal_.Log().size(), 1u);
        modal_.ClearLog();

        // The key-function picker, centred, and the number picker opened in
        // the lower right corner, where it would hang off the screen.
        std::uint8_t target[4] = {};
        TFuncSel picker(&form, &form, target, 0);
        picker.Show();
        ExpectWithinScreen(picker, screen, "key-function picker");
        SetCursorPosOverride(TPoint{screen.width - 10, screen.height - 10});
        int number = 0;
        TnSelect numbers(&form, 13, 10, 0, 127, &number, form.DpiScale);
        numbers.Show();
        ExpectWithinScreen(numbers, screen, "number picker");
        SetCursorPosOverride(std::nullopt);
    }
}

// On the screen Qt reports, with no pixels per inch set by the test:
// KV_SCREEN_SCALE is the scale ctest gave that screen (its dots per inch, or
// QT_SCALE_FACTOR), and the window, its tabs and its text come out at that
// scale once, in the pixels the screen shows.
TEST_F(Screens, TheScreensOwnScaleComesOutOnce) {
    const char* given = std::getenv("KV_SCREEN_SCALE");
    if (given == nullptr) {
        GTEST_SKIP() << "runs on the screens ctest sets up";
    }
    SetScreenPixelsPerInch(0, 0);
    SetScreenSize(0, 0);
    const double scale = std::atof(given);
    TMainForm& form = Start();
    form.Show();
    ProcessMessages();
    const double ratio = form.Widget()->devicePixelRatioF();
    const auto shown = [ratio](int pixels) {
        return static_cast<int>(std::lround(pixels * ratio));
    };
    ExpectScaled(shown(form.Width()), 1277, scale, INT_MAX, "width");
    ExpectScaled(shown(form.Height()), 530, scale, INT_MAX, "height");
    ExpectScaled(shown(-form.Font().Height()), 11, scale, INT_MAX, "text");
    ClickTab(form.PageControl1, form.TabSheet2);
    ProcessMessages();
    ExpectScaled(shown(form.Height()), 740, scale, INT_MAX, "trigger layers' height");
}

}  // namespace
