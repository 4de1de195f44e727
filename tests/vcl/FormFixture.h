#pragma once
// An empty form of 400 x 300 at 96 dpi for controls to sit on; the screen's
// scale and size go back to the platform's afterwards.

#include <gtest/gtest.h>

#include <memory>

#include "Screen.h"
#include "vcl/Forms.h"

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenPixelsPerInch(96, 96);
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetClientSize(400, 300);
    }
    void TearDown() override {
        form_.reset();
        SetScreenPixelsPerInch(0, 0);
        SetScreenSize(0, 0);
    }
    std::unique_ptr<TForm> form_;
};
