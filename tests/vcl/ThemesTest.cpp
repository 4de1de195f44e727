// The style manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "vcl/Themes.h"

TEST(Themes, SystemStyleFirstUnknownNamesChangeNothing) {
    TStyleDefinition style{"Test Slate",
                           {RGB(40, 40, 40), clWhite, clBlack, clWhite, RGB(60, 60, 60), clWhite,
                            RGB(0, 90, 200), clWhite, clBlack, clWhite},
                           ""};
    // Registering the same definition a second time adds no second entry.
    TStyleManager::RegisterStyle(style);
    TStyleManager::RegisterStyle(style);  // once only
    const auto names = TStyleManager::StyleNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "System");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Test Slate"), 1);

    // Names are matched without regard to case.
    ASSERT_TRUE(TStyleManager::TrySetStyle("test slate"));
    EXPECT_EQ(TStyleManager::ActiveStyleName(), "Test Slate");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(40, 40, 40));
    // The style's first colour becomes both Qt's window colour and clBtnFace.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(40, 40, 40));

    // An unknown or empty name returns false and leaves the active style as it was.
    EXPECT_FALSE(TStyleManager::TrySetStyle("No Such Style"));
    EXPECT_FALSE(TStyleManager::TrySetStyle(""));
    EXPECT_EQ(TStyleManager::ActiveStyleName(), "Test Slate");

    // Going back to System replaces the slate palette.
    ASSERT_TRUE(TStyleManager::TrySetStyle("System"));
    EXPECT_NE(QApplication::palette().color(QPalette::Window), QColor(40, 40, 40));
}
