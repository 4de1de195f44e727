#pragma once
// Clicks on a list box's items where a user's mouse lands: in the middle of
// the item as the list draws it now.

#include <QListWidget>
#include <QTest>

#include "vcl/StdCtrls.h"

// A user's click (or double click: a click, then the second press as a
// double click) on item `row` of a list box.
inline void ClickItem(TListBox* list, int row, bool twice = false) {
    auto* widget = static_cast<QListWidget*>(list->Widget());
    const QPoint at = widget->visualItemRect(widget->item(row)).center();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) {
        QTest::mouseDClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
}
