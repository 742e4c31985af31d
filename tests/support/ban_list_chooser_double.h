#pragma once

#include "base/filter_list.h"
#include "interfaces/ban_list_chooser.h"

#include <QByteArray>
#include <QList>
#include <utility>

namespace norvu::test {

// Stands in for the ban list window: keeps what it was shown and its answer, for the test
// to give later as the user would.
class BanListChooserDouble final : public BanListChooser {
public:
    explicit BanListChooserDouble(FilterList<BanListChooser>& choosers)
        : registration_(choosers.Add(*this)) {}

    void ChooseBansToRemove(const QByteArray& shownFor, const QList<QByteArray>& shownMasks,
                            Done answer) override {
        channel = shownFor;
        masks = shownMasks;
        done = std::move(answer);
    }

    QByteArray channel;
    QList<QByteArray> masks;
    Done done;

private:
    FilterList<BanListChooser>::Registration registration_;
};

} // namespace norvu::test
