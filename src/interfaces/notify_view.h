#pragma once

#include <QByteArray>

namespace norvu {

// The notify list as the ISON answer sees it: its rows with nick and online image, and the
// first-check mark (set at start-up and by every disconnection, so that users found on the
// first check are reported as already on IRC rather than as arrivals).
class NotifyView {
public:
    virtual ~NotifyView() = default;
    virtual int RowCount() const = 0;
    virtual QByteArray RowNick(int row) const = 0;
    // True while the row shows the online image.
    virtual bool RowOnline(int row) const = 0;
    virtual void SetRowOnline(int row, bool online) = 0;
    // Empties address, channels, idle, name, ping, server, time and version.
    virtual void ClearRowDetails(int row) = 0;
    virtual bool FirstCheckMark() const = 0;
    // The answer to one ISON line (as written) was applied. A round of several lines is
    // one check: the first-check mark ends with the answer to its last line.
    virtual void IsonLineAnswered(const QByteArray& asked) = 0;
    // Redraws the rows and updates the buttons, as a click on the list does.
    virtual void Refresh() = 0;
};

} // namespace norvu
