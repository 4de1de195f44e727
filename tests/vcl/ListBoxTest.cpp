// List boxes: items, which selections reach the handler, double clicks, and
// a selection the user cannot clear.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <memory>

#include "Screen.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class ListBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenPixelsPerInch(96, 96);
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetClientSize(300, 300);
        list_ = new TListBox(form_.get());
        list_->SetBounds(10, 10, 120, 200);
        for (const char* item : {"0", "1", "2", "3"}) {
            list_->Items().Add(item);
        }
        list_->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, list_);
            clicks_.push_back(list_->ItemIndex());
        };
        form_->Show();
    }
    void TearDown() override {
        form_.reset();
        SetScreenPixelsPerInch(0, 0);
    }

    QWidget* Viewport() const { return static_cast<QListWidget*>(list_->Widget())->viewport(); }
    QPoint ItemCentre(int row) const {
        auto* widget = static_cast<QListWidget*>(list_->Widget());
        return widget->visualItemRect(widget->item(row)).center();
    }
    // What a user's click does, with the keys held.
    void ClickItem(int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(Viewport(), Qt::LeftButton, keys, ItemCentre(row));
    }
    // A double click as the window system delivers it: a click, then the
    // second press as a double click.
    void DoubleClickItem(int row) {
        ClickItem(row);
        QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(row));
    }

    std::unique_ptr<TForm> form_;
    TListBox* list_ = nullptr;
    std::vector<int> clicks_;
};

}  // namespace

TEST_F(ListBoxes, OnlyTheUsersChoiceRunsTheHandler) {
    EXPECT_EQ(list_->ItemIndex(), -1);  // adding selects nothing
    list_->SetItemIndex(2);
    EXPECT_EQ(list_->ItemIndex(), 2);
    list_->Items().Insert(0, "x");  // the selection stays with its item
    EXPECT_EQ(list_->ItemIndex(), 3);
    list_->Items().Delete(0);
    list_->SetItemIndex(9);  // outside the list: nothing selected
    EXPECT_EQ(list_->ItemIndex(), -1);
    EXPECT_TRUE(clicks_.empty());

    ClickItem(1);
    ClickItem(3);
    QTest::keyClick(list_->Widget(), Qt::Key_Up);
    EXPECT_EQ(clicks_, (std::vector<int>{1, 3, 2}));
    ClickItem(2);  // the item already selected: no change to report
    EXPECT_EQ(clicks_.size(), 3U);
}

TEST_F(ListBoxes, TheUserCannotClearTheSelection) {
    ClickItem(1);
    ClickItem(1, Qt::ControlModifier);
    EXPECT_EQ(list_->ItemIndex(), 1);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(60, 190));  // below the items
    EXPECT_EQ(list_->ItemIndex(), 1);
    QTest::keyClick(list_->Widget(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list_->ItemIndex(), 1);
    EXPECT_EQ(clicks_, (std::vector<int>{1}));
}

TEST_F(ListBoxes, DeletingTheSelectedItemLeavesNoneSelected) {
    list_->SetItemIndex(1);
    list_->Items().Delete(3);  // another item: the selection stays
    EXPECT_EQ(list_->ItemIndex(), 1);
    list_->Items().Delete(1);
    EXPECT_EQ(list_->ItemIndex(), -1);
    EXPECT_EQ(list_->Items().Count(), 2);
    EXPECT_EQ(list_->Items()[1], "2");
    list_->Items().Clear();
    EXPECT_EQ(list_->ItemIndex(), -1);
    EXPECT_THROW(list_->Items().Delete(0), std::out_of_range);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(ListBoxes, DoubleClickSelectsTheItemAndRunsItsHandler) {
    std::vector<int> doubles;
    list_->OnDblClick = [&](TObject*) { doubles.push_back(list_->ItemIndex()); };
    DoubleClickItem(2);
    EXPECT_EQ(doubles, (std::vector<int>{2}));
    EXPECT_EQ(clicks_, (std::vector<int>{2}));
}

TEST_F(ListBoxes, AHandlerMayChangeTheListItReportsFrom) {
    // The move buttons' pattern: the handler deletes the chosen item.
    list_->OnDblClick = [&](TObject*) {
        if (list_->ItemIndex() >= 0) {
            list_->Items().Delete(list_->ItemIndex());
        }
    };
    DoubleClickItem(0);
    EXPECT_EQ(list_->Items().Count(), 3);
    EXPECT_EQ(list_->Items()[0], "1");
    EXPECT_EQ(list_->ItemIndex(), -1);
}
