#pragma once

#include <QTimer>
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace norvu {

class DccSends;

// The "Sending" page: one row per offered file, newest at the top, brought up to date from
// a timer while the page is shown, so that a fast transfer costs no list updates.
// "Send a File" only asks for files (SendFileRequested); the window answers it with the
// file selection dialog and DccSends::StartSend once per chosen file.
class DccSendPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 250;

    explicit DccSendPage(DccSends& sends, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QPushButton* SendButton() const { return send_; }
    QPushButton* RemoveButton() const { return remove_; }
    QPushButton* RemoveDeadButton() const { return removeDead_; }
    // Makes the rows show what the transfers have reached.
    void Refresh();

signals:
    void SendFileRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RemoveSelected();

    DccSends& sends_;
    QTreeWidget* list_;
    QPushButton* send_;
    QPushButton* remove_;
    QPushButton* removeDead_;
    QTimer refresh_;
};

} // namespace norvu
