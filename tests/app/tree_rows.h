#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace norvu::test {

// The texts of one row of a list, column by column.
inline QStringList RowTexts(const QTreeWidget& list, int row) {
    QStringList texts;
    for (int c = 0; c < list.columnCount(); ++c)
        texts.append(list.topLevelItem(row)->text(c));
    return texts;
}

} // namespace norvu::test
