// Forms: window size with its frame, the screens' areas, centring, closing,
// the exception box.
#include <gtest/gtest.h>

#include <string>

#include "Screen.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/ScriptedModal.h"
#include "vcl/StdCtrls.h"

TEST(Forms, HeightCountsTheFrameAtEveryScale) {
    struct Case {
        int ppi, height, clientHeight, frameWidth;
    };
    for (const Case& c : {Case{96, 530, 502, 6}, Case{120, 662, 627, 8}, Case{144, 795, 753, 9}}) {
        SetScreenPixelsPerInch(c.ppi, c.ppi);
        TForm form(nullptr);
        form.SetBorderStyle(bsSingle);
        form.SetDesignClientSize(1271, 502);
        form.SetHeight(c.height);
        EXPECT_EQ(form.Height(), c.height) << c.ppi;
        EXPECT_EQ(form.ClientHeight(), c.clientHeight) << c.ppi;
        EXPECT_EQ(form.Width() - form.ClientWidth(), c.frameWidth) << c.ppi;
    }
    SetScreenPixelsPerInch(0, 0);
}

TEST(Forms, AWindowIsCutToTheAvailableAreaAndCentredInIt) {
    SetScreenPixelsPerInch(96, 96);
    SetScreenSize(1024, 768);
    SetScreenAvailableAreas({{0, 24, 1024, 704}});  // a panel at the top and one at the bottom
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);
    form.SetClientSize(1271, 502);
    form.SetPosition(poScreenCenter);
    form.Show();
    EXPECT_EQ(form.Width(), 1024);
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), 24 + (704 - 530) / 2);
    // Growing while shown stays within the area, above the lower panel.
    form.SetClientHeight(900);
    EXPECT_EQ(form.Height(), 704);
    EXPECT_EQ(form.Top(), 24);
    SetScreenSize(0, 0);
    SetScreenPixelsPerInch(0, 0);
}

// Two monitors side by side, the second one smaller: a position saved on
// either is kept where the whole window lies on the screens, and brought
// back onto the screen it lies most on (or the nearest) where it does not.
TEST(Forms, APositionOffEveryScreenComesBackAndOneThatFitsIsKept) {
    SetScreenPixelsPerInch(96, 96);
    SetScreenSize(1920, 1080);
    SetScreenAvailableAreas({{0, 0, 1920, 1040}, {1920, 0, 1366, 768}});
    struct Case {
        int left, top;
        int shownLeft, shownTop;
    };
    for (const Case& c : {
             Case{100, 100, 100, 100},                 // on the first
             Case{1800, 100, 1800, 100},               // across both
             Case{2100, 500, 2100, 768 - 300},         // below the second's lower edge
             Case{3000, 200, 1920 + 1366 - 400, 200},  // past the right edge
             Case{-500, -300, 0, 0},
             Case{5000, 3000, 1920 + 1366 - 400, 768 - 300},  // nearest: the second
         }) {
        TForm form(nullptr);
        form.SetBorderStyle(bsNone);
        form.SetClientSize(400, 300);
        form.SetBounds(c.left, c.top, 400, 300);
        form.Show();
        EXPECT_EQ(form.Left(), c.shownLeft) << c.left << "," << c.top;
        EXPECT_EQ(form.Top(), c.shownTop) << c.left << "," << c.top;
        // A drag is the user's: no position is forced on it.
        form.SetBounds(c.left, c.top, 400, 300);
        EXPECT_EQ(form.Left(), c.left);
    }
    SetScreenSize(0, 0);
    SetScreenPixelsPerInch(0, 0);
}

TEST(Forms, CloseRunsOnCloseAndCaNoneKeepsTheFormOpen) {
    TForm form(nullptr);
    form.Show();
    TCloseAction answer = caNone;
    int closes = 0;
    form.OnClose = [&](TObject*, TCloseAction& action) {
        EXPECT_EQ(action, caHide);
        action = answer;
        ++closes;
    };
    form.Close();
    EXPECT_TRUE(form.Visible());
    answer = caHide;
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(closes, 2);
}

TEST(Forms, ExceptionsFromHandlersAndStartUpAreShownInTheExceptionBox) {
    ScriptedModal modal;
    Application->SetTitle("Title");
    TForm form(nullptr);
    auto* button = new TButton(&form);
    button->SetBounds(0, 0, 80, 24);
    button->OnClick = [](TObject*) { throw std::runtime_error("Cannot do it"); };
    form.Show();
    ClickAt(*button, 10, 10);
    Application->ShowException("");
    ASSERT_EQ(modal.Log().size(), 2u);
    EXPECT_EQ(modal.Log()[0].BoxRequest.Text, "Cannot do it.");
    EXPECT_EQ(modal.Log()[0].BoxRequest.Caption, "Title");
    EXPECT_EQ(modal.Log()[0].BoxRequest.Flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(modal.Log()[1].BoxRequest.Text, "");
    Application->SetTitle("");
}

TEST(Forms, AStartUpThatThrowsShowsTheExceptionAndRunsNoLoop) {
    ScriptedModal modal;
    bool ranBeforeLoop = false;
    Application->StartUp([] { throw std::runtime_error("No main form"); },
                         [&] { ranBeforeLoop = true; });
    ASSERT_EQ(modal.Log().size(), 1u);
    EXPECT_EQ(modal.Log()[0].BoxRequest.Text, "No main form.");
    EXPECT_FALSE(ranBeforeLoop);
}

TEST(Forms, CloseQueryRunsFirstAndMayRefuse) {
    TForm form(nullptr);
    form.Show();
    bool canClose = false;
    std::string order;
    form.OnCloseQuery = [&](TObject*, bool& answer) {
        EXPECT_TRUE(answer);
        answer = canClose;
        order += "query ";
    };
    form.OnClose = [&](TObject*, TCloseAction&) { order += "close "; };
    form.Close();
    EXPECT_TRUE(form.Visible());
    canClose = true;
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(order, "query query close ");
}
