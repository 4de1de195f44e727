// The main window: its start-up, size at each screen scale, and its close.
#include "KeyvaneFixture.h"
#include "win/Messages.h"

using MainWindow = KeyvaneFixture;

TEST_F(MainWindow, StartsAsDesigned) {
    TMainForm& form = Start();
    EXPECT_EQ(MainForm, &form);
    EXPECT_EQ(form.Caption(), "Q7-ORV KeyBoard Config Tools V1.1(Disconnect)");
    EXPECT_EQ(Application->Title(), "Q7-ORV KeyBoard Config Tools V1.1");
    // At 96 pixels per inch DpiScale is 1.0, so these are the design sizes; the height of 530 is
    // the client height of 502 plus 28 for the frame and caption.
    EXPECT_EQ(form.ClientWidth(), 1271);
    EXPECT_EQ(form.ClientHeight(), 502);
    EXPECT_EQ(form.Height(), 530);
    // The window is centred on the fixture's 1920 by 1080 screen, so its top is (1080 - 530) / 2 =
    // 275.
    EXPECT_EQ(form.Left(), (1920 - form.Width()) / 2);
    EXPECT_EQ(form.Top(), (1080 - 530) / 2);
    EXPECT_EQ(form.LogPixelsX, 96);
    EXPECT_FLOAT_EQ(form.DpiScale, 1.0f);
    EXPECT_EQ(form.Closing, 0);
    EXPECT_NE(form.RwHid, nullptr);

    // The tab order differs from the sheet numbering, and TabSheet10 is active at start.
    ASSERT_EQ(form.PageControl1->PageCount(), 8);
    const TTabSheet* order[] = {form.TabSheet1,  form.TabSheet2,  form.TabSheet9,  form.TabSheet8,
                                form.TabSheet10, form.TabSheet11, form.TabSheet12, form.TabSheet13};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(form.PageControl1->Pages(i), order[i]);
    }
    EXPECT_EQ(form.PageControl1->ActivePage(), form.TabSheet10);
    EXPECT_EQ(form.Timer1->Interval(), 1000u);
    EXPECT_TRUE(form.Timer1->Enabled());
    for (TButton* button : {form.Button38, form.Button48, form.Button47, form.Button44,
                            form.Button45, form.Button46}) {
        EXPECT_FALSE(button->Enabled()) << button->Name();
    }
    EXPECT_TRUE(form.GroupBox19->Visible());  // until a hardware description says otherwise
    // Everything held for the editors starts zeroed.
    for (std::uint8_t byte : form.HwConfigImage) {
        ASSERT_EQ(byte, 0);
    }
}

TEST_F(MainWindow, HeightFollowsTheTabAtEveryScreenScale) {
    struct Case {
        int ppi;
        float scale;
        int tall;    // trigger layers, custom backlight
        int short_;  // every other tab
    };
    // The heights scale from the 96 ppi sizes. For example, 740 × 1.25 = 925, and 530 × 1.25 =
    // 662.5, which becomes 662; at 1.5, 530 becomes 795 and 740 becomes 1110.
    for (const Case& c :
         {Case{96, 1.0f, 740, 530}, Case{120, 1.25f, 925, 662}, Case{144, 1.5f, 1110, 795}}) {
        SetScreenPixelsPerInch(c.ppi, c.ppi);
        // Both are set before Start, so the form is built at the new scale.
        SetScreenSize(2560, 1440);  // room for every tab
        TMainForm& form = Start();
        form.Show();
        EXPECT_FLOAT_EQ(form.DpiScale, c.scale);
        const int width = form.Width();
        // The order moves between tall and short tabs, so each height change is checked in both
        // directions.
        for (TTabSheet* sheet :
             {form.TabSheet2, form.TabSheet13, form.TabSheet12, form.TabSheet1, form.TabSheet9,
              form.TabSheet8, form.TabSheet11, form.TabSheet10}) {
            ClickTab(form.PageControl1, sheet);
            ASSERT_EQ(form.PageControl1->ActivePage(), sheet);
            const bool tall = sheet == form.TabSheet2 || sheet == form.TabSheet12;
            EXPECT_EQ(form.Height(), tall ? c.tall : c.short_) << c.ppi << " " << sheet->Name();
        }
        EXPECT_EQ(form.Width(), width);  // never changed at run time
    }
}

TEST_F(MainWindow, AfterCloseTheLinkMessagesAndTicksAreIgnored) {
    TMainForm& form = Start();
    form.Show();
    // A report handled while the window is open shows the link was live before Close.
    PostMessage(form.Handle(), WM_HID_REPORT, 0, 0);
    ProcessMessages();
    form.Close();
    EXPECT_EQ(form.Closing, 1);
    EXPECT_EQ(form.RwHid, nullptr);
    EXPECT_FALSE(form.Visible());
    // Posted before the threads stopped, handled after: nothing may reach the
    // deleted link.
    PostMessage(form.Handle(), WM_HID_REPORT, 0, 0);
    PostMessage(form.Handle(), WM_HID_CLOSED, 0, 0);
    PostMessage(form.Handle(), WM_HID_WRITE_STATUS, HID_WRITE_ERROR, 0);
    ProcessMessages();
    // A timer tick after close must neither change the caption nor show a box.
    form.Timer1Timer(form.Timer1);
    EXPECT_EQ(form.Caption(), "Q7-ORV KeyBoard Config Tools V1.1(Disconnect)");
    EXPECT_TRUE(modal_.Log().empty());
    form.Close();  // a second close is harmless
    EXPECT_EQ(form.RwHid, nullptr);
}

TEST_F(MainWindow, KeyFunctionsUseTheUsageNamesAndTextsLoadedAtStartUp) {
    WriteFile("KeyBoardCode.ini", "[KeyBoardCode]\n4=A\n");
    WriteFile("MediaKeyCode.ini", "[ConsumerKeyCode]\n233=Volume Up\n");
    TMainForm& form = Start();
    std::string out;
    // KF_KEY with code 4, which KeyBoardCode.ini names "A".
    const KeyFunction key{KF_KEY, 4, 0, 0};
    form.KeyFunctionDescription(&key, 0, out);
    // The description is text 232 followed by the usage name and its code in two hex digits.
    EXPECT_EQ(out, form.LookupText(232) + "A](0x04)");
    form.KeyFunctionLabel(&key, 0, out);
    EXPECT_EQ(out, "A");
    form.ConsumerKeyName(233, out);
    EXPECT_EQ(out, "Volume Up");
    form.KeyboardKeyName(5, out);
    // Code 5 has no entry in KeyBoardCode.ini, so the name falls back to "Err!".
    EXPECT_EQ(out, "Err!");
}
