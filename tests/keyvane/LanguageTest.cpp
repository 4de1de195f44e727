// Window style and language choices, the language files and their lookups,
// and start-up with missing or broken settings.
#include "KeyvaneFixture.h"
#include "WindowStyles.h"
#include "vcl/IniFiles.h"

using Languages = KeyvaneFixture;

TEST_F(Languages, TheStoredLanguageIsSelectedAndApplied) {
    WriteFile("Skin.ini", "[Language]\nName=english.INI\n");  // found in any letter case
    TMainForm& form = Start();
    // There is one entry per fixture language file, named without its extension, in this order.
    ASSERT_EQ(form.ComboBox12->Items().Count(), 2);
    EXPECT_EQ(form.ComboBox12->Items()[0], "English");
    EXPECT_EQ(form.ComboBox12->Items()[1], "简体中文");
    EXPECT_EQ(form.ComboBox12->Text(), "English");
    EXPECT_EQ(form.TabSheet13->Caption(), "System");
    EXPECT_EQ(form.TabSheet2->Caption(), "Trigger layers");
    EXPECT_EQ(form.Button46->Caption(), "Start flashing");
    EXPECT_EQ(form.GroupBox16->Caption(), "Style and language");
    EXPECT_EQ(form.Label28->Caption(), "Language");
    std::string out;
    // The two-argument form fills out and returns a reference to it. The one-argument form returns
    // the text, and key 9 finds nothing here, so it gives the failure text.
    EXPECT_EQ(&form.LookupText(7, out), &out);
    EXPECT_EQ(out, "System");
    EXPECT_EQ(form.LookupText(9), "Lng Error!");
    // Keys and texts are parallel lists, so each key's text sits at the same index.
    EXPECT_EQ(form.Language.LanguageKeys->Count(), form.Language.LanguageTexts->Count());
}

TEST_F(Languages, ChoosingALanguageStoresItAndAppliesItAtOnceAndAtTheNextStart) {
    WriteFile("Skin.ini", "[SkinCfg]\nSkinID=0\n\n[Language]\nName=English.ini\n");
    TMainForm& form = Start();
    Choose(form.ComboBox12, 1);
    EXPECT_EQ(form.TabSheet13->Caption(), "系统");
    EXPECT_EQ(form.Button38->Caption(), "切换到 BootLoader");
    EXPECT_EQ(modal_.BoxTexts(),
              std::vector<std::string>{"语言已切换。"});  // already in the new language
    // Reading the file back from disk shows the choice was written, not only held in memory.
    TIniFile skin((folder_ / "Skin.ini").string());
    EXPECT_EQ(skin.ReadString("Language", "Name", ""), "简体中文.ini");
    EXPECT_EQ(skin.ReadInteger("SkinCfg", "SkinID", -1), 0);  // the rest of the file stays

    // A new form reads Skin.ini again, acting as the next program start.
    TMainForm& again = Start();
    EXPECT_EQ(again.ComboBox12->Text(), "简体中文");
    EXPECT_EQ(again.TabSheet1->Caption(), "功能层");
}

TEST_F(Languages, AChosenLanguageWhoseFileIsGoneKeepsTheTextsInForce) {
    WriteFile("Skin.ini", "[Language]\nName=English.ini\n");
    TMainForm& form = Start();
    // The list built at start still offers the removed file, but loading it fails, so the earlier
    // English table and texts stay in force.
    std::filesystem::remove(folder_ / "Language" / "简体中文.ini");
    Choose(form.ComboBox12, 1);
    EXPECT_EQ(form.TabSheet13->Caption(), "System");
    EXPECT_EQ(form.LookupText(7), "System");
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{"The language has been changed."});
}

TEST_F(Languages, ChoosingAStyleStoresItForTheNextStartOnly) {
    TMainForm& form = Start();
    // Entry 0 is the system style; list index i matches WindowStyles()[i - 1], as index 5 gives
    // WindowStyles()[4] below.
    ASSERT_EQ(form.ComboBox11->Items().Count(), 40);
    EXPECT_EQ(form.ComboBox11->Items()[0], "System");
    Choose(form.ComboBox11, 5);
    EXPECT_EQ(TIniFile((folder_ / "Skin.ini").string()).ReadInteger("SkinCfg", "SkinID", -1), 5);
    // The active style changes only when the next form starts.
    EXPECT_EQ(TStyleManager::ActiveStyleName(), "System");
    ASSERT_EQ(modal_.BoxTexts().size(), 1u);
    // No Skin.ini names a language here, so no table is loaded and even the confirmation text
    // falls back to the failure text.
    EXPECT_EQ(modal_.BoxTexts()[0], "Lng Error!");  // no language file loaded

    TMainForm& again = Start();
    EXPECT_EQ(again.ComboBox11->ItemIndex(), 5);
    EXPECT_EQ(TStyleManager::ActiveStyleName(), WindowStyles()[4].Name);
}

TEST_F(Languages, AChoiceThatCannotBeStoredIsReportedNamingTheFileNotConfirmed) {
    WriteFile("Skin.ini", "[Language]\nName=English.ini\n");
    TMainForm& form = Start();
    // A folder where Skin.ini should be: it cannot be replaced, as with a
    // read-only program folder.
    std::filesystem::remove(folder_ / "Skin.ini");
    // Style and language choices are both written to this one file, so each case below meets the
    // same failure.
    std::filesystem::create_directory(folder_ / "Skin.ini");
    const std::string skin = (folder_ / "Skin.ini").string();
    struct Case {
        const char* name;
        TComboBox* combo;
        int index;
    } cases[] = {{"style", form.ComboBox11, 3}, {"language", form.ComboBox12, 0}};
    for (const Case& c : cases) {
        // Clearing the log per case lets each case check that it raised exactly one box.
        modal_.ClearLog();
        Choose(c.combo, c.index);
        ASSERT_EQ(modal_.Log().size(), 1u) << c.name;
        // The text is a fixed first line followed by the full path of Skin.ini.
        EXPECT_EQ(modal_.Log()[0].BoxRequest.Text, "The file could not be created.\n" + skin)
            << c.name;
        EXPECT_EQ(modal_.Log()[0].BoxRequest.Caption, "File error") << c.name;
    }
}

TEST_F(Languages, LanguageFilesLoadWhateverTheirLineEndsAndTheLetterCaseOfTheirExtension) {
    struct Case {
        const char* file;
        const char* text;
        const char* caption;  // of TabSheet13, text 7
    } cases[] = {
        {"Upper.INI", "[Language]\n0007=upper\n", "upper"},
        {"Mixed.Ini", "[Language]\r\n0007=mixed\r\n", "mixed"},
        {"Mac.ini", "[Language]\r0001=one\r0007=mac\r", "mac"},
    };
    // In Mac.ini only bare carriage returns split lines, so key 0007 is found only if they end
    // lines; otherwise it would sit inside the text of key 0001.
    for (const Case& c : cases) {
        WriteFile(std::string("Language/") + c.file, c.text);
    }
    TMainForm& form = Start();
    for (const Case& c : cases) {
        // Drops the last four characters, the extension, so "Upper.INI" becomes "Upper", the name
        // shown in the list.
        const std::string name(c.file, std::string(c.file).size() - 4);
        const int index = form.ComboBox12->Items().IndexOf(name);
        ASSERT_GE(index, 0) << c.file;
        Choose(form.ComboBox12, index);
        EXPECT_EQ(form.TabSheet13->Caption(), c.caption) << c.file;
    }
}

TEST_F(Languages, StartUpSurvivesMissingAndBrokenSettings) {
    struct Case {
        const char* name;
        const char* skin;  // nullptr: no Skin.ini
        bool languageFolder;
        int styleIndex;
        int languageIndex;
    };
    // A language index of -1 means no entry is selected; style index 0 is the system style.
    const Case cases[] = {
        {"no Skin.ini", nullptr, true, 0, -1},
        {"style index too large", "[SkinCfg]\nSkinID=40\n", true, 0, -1},
        {"negative style index", "[SkinCfg]\nSkinID=-1\n", true, 0, -1},
        {"style index not a number", "[SkinCfg]\nSkinID=dark\n", true, 0, -1},
        {"last style", "[SkinCfg]\nSkinID=39\n", true, 39, -1},
        {"language file missing", "[Language]\nName=Klingon.ini\n", true, 0, -1},
        {"empty language name", "[Language]\nName=\n", true, 0, -1},
        {"no language folder", "[Language]\nName=English.ini\n", false, 0, -1},
    };
    for (const Case& c : cases) {
        // remove reports false without throwing when the file is absent, so this clears any file
        // from the previous case.
        std::filesystem::remove(folder_ / "Skin.ini");
        if (c.skin != nullptr) {
            WriteFile("Skin.ini", c.skin);
        }
        if (!c.languageFolder) {
            // Once removed, the folder stays gone, so this case is listed last to keep it from
            // affecting the others.
            std::filesystem::remove_all(folder_ / "Language");
        }
        TMainForm& form = Start();
        EXPECT_EQ(form.ComboBox11->ItemIndex(), c.styleIndex) << c.name;
        // A SkinID outside 0 to 39, such as 40 or -1, or one that is not a number, falls back to
        // entry 0, and the active style always matches the selected entry's text.
        EXPECT_EQ(TStyleManager::ActiveStyleName(), form.ComboBox11->Text()) << c.name;
        EXPECT_EQ(form.ComboBox12->ItemIndex(), c.languageIndex) << c.name;
        EXPECT_EQ(form.ComboBox12->Items().Count(), c.languageFolder ? 2 : 0) << c.name;
        // No table: the design captions stay and every lookup fails.
        EXPECT_EQ(form.TabSheet13->Caption(), "系统功能") << c.name;
        EXPECT_EQ(form.TabSheet11->Caption(), "WS2812灯珠配置和指示灯动作配置") << c.name;
        EXPECT_EQ(form.LookupText(7), "Lng Error!") << c.name;
        EXPECT_FALSE(form.Language.Loaded()) << c.name;
        EXPECT_TRUE(modal_.Log().empty()) << c.name;
        // Start-up does not create a missing Skin.ini.
        EXPECT_EQ(std::filesystem::exists(folder_ / "Skin.ini"), c.skin != nullptr) << c.name;
    }
}

TEST_F(Languages, LookupsFollowTheFilesKeys) {
    WriteFile("Language/Odd.ini",
              "[Language]\n"
              "7=seven without its zeros\n"
              "0170=\n"
              "0680=Buffered key presses must be 1 to 255.\n"
              "0200=first\n"
              "0200=second\n"
              "0001=bad \xC0\xAF byte \xE4\xB8\n"
              "[Other]\n"
              "0002=another section\n");
    WriteFile("Skin.ini", "[Language]\nName=Odd.ini\n");
    TMainForm& form = Start();
    EXPECT_EQ(form.ComboBox12->Text(), "Odd");
    EXPECT_EQ(form.LookupText(7), "Lng Error!");  // key "0007", not "7"
    EXPECT_EQ(form.LookupText(170), "");          // present but empty
    EXPECT_EQ(form.LookupText(680), "Buffered key presses must be 1 to 255.");
    EXPECT_EQ(form.LookupText(200), "first");
    EXPECT_EQ(form.LookupText(2), "Lng Error!");
    EXPECT_EQ(form.LookupText(-1), "Lng Error!");
    // Each rejected byte is replaced, as in the ValidUtf8 cases below, while the good bytes around
    // them stay.
    EXPECT_EQ(form.LookupText(1), "bad \xEF\xBF\xBD\xEF\xBF\xBD byte \xEF\xBF\xBD");
    EXPECT_EQ(form.TabSheet2->Caption(), form.LookupText(1));
    EXPECT_EQ(form.TabSheet1->Caption(), "Lng Error!");  // every listed control gets its text
    // The count of 6 covers every line of the [Language] section, including "7" and both 0200
    // lines, and leaves out the [Other] section's key.
    EXPECT_EQ(form.Language.LanguageKeys->Count(), 6);
}

TEST_F(Languages, TheSwitchLedGroupCaptionFollowsTheLedType) {
    WriteFile("Skin.ini", "[Language]\nName=English.ini\n");
    TMainForm& form = Start();
    TGroupBox* group = form.GroupBox3;
    struct Case {
        std::uint8_t byte486, byte492;
        const char* caption;
    };
    const Case cases[] = {
        {0x00, 0x00, "Switch LED colour"},      // RGB
        {0x01, 0x00, "Switch LED brightness"},  // single colour
        {0xFC, 0x0F, "Switch LED colour"},      // only the low two bits count
        {0x02, 0x00, "Switch LED colour"},      // no switch LEDs
        {0x00, 0x20, "Switch LED brightness"},  // 8-bit level counts before the type
        {0x00, 0x2F, "Switch LED brightness"}, {0x00, 0x30, "Switch LED colour"},
    };
    for (const Case& c : cases) {
        // The caption is worked out from these two image bytes only when ApplyLanguageTexts runs,
        // so each case sets both bytes and reapplies the texts.
        form.HwConfigImage[486] = c.byte486;
        form.HwConfigImage[492] = c.byte492;
        form.ApplyLanguageTexts();
        EXPECT_EQ(group->Caption(), c.caption) << int(c.byte486) << " " << int(c.byte492);
    }
}

// ValidUtf8 is checked directly, without a form.
TEST(LanguageTable, ValidUtf8KeepsGoodTextAndReplacesEachBadByte) {
    struct Case {
        std::string in, out;
    };
    // bad is the mark put in for a rejected byte. A cut-short sequence gets one mark for its
    // start, and every other bad byte gets one mark each.
    const std::string bad = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain", "plain"},
        {"简体中文", "简体中文"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},     // four bytes
        {"\xC3", bad},                                // cut short
        {"\xE4\xB8.", bad + "."},                     // cut short, one mark for the start
        {"\xC0\xAF", bad + bad},                      // overlong
        {"\xED\xA0\x80", bad + bad + bad},            // surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // beyond U+10FFFF
        {"a\xFFz", "a" + bad + "z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidUtf8(c.in), c.out) << c.in;
    }
}
