#pragma once

#include <QWidget>

class QAction;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QTableView;
class QToolBar;

namespace norvu {

class ChannelList;
class ChannelListModel;

// The "Channel List" page: the tool bar with its six buttons and the filter controls, the
// progress gauge and the list. Everything it does is the core's; the page forwards the
// controls' values and the selection.
class ChannelListPage : public QWidget {
    Q_OBJECT
public:
    explicit ChannelListPage(ChannelList& list, QWidget* parent = nullptr);

    // The tool bar: its buttons and fields, in two rows so that none hides behind an
    // overflow arrow in a window of ordinary width.
    QWidget* ToolBar() const { return toolBar_; }
    QAction* GetListAction() const { return getList_; }
    QAction* ShortListAction() const { return shortList_; }
    QAction* AddToFavouritesAction() const { return addFavourites_; }
    QAction* ReFilterAction() const { return reFilter_; }
    QAction* RemoveAdultAction() const { return removeAdult_; }
    QAction* JoinSelectedAction() const { return joinSelected_; }
    QCheckBox* KeywordBox() const { return keywordOn_; }
    QLineEdit* KeywordField() const { return keyword_; }
    QSpinBox* MinUsersBox() const { return minUsers_; }
    QSpinBox* MaxUsersBox() const { return maxUsers_; }
    QProgressBar* Gauge() const { return gauge_; }
    QTableView* View() const { return view_; }

private:
    QAction* AddButton(QToolBar* row, const QString& caption, const QString& name,
                       void (ChannelListPage::*action)());
    void GetList();
    void ReFilter();
    void JoinSelected();
    void AddSelectedToFavourites();
    void ToggleShortList();
    void PushFilter();
    void ShowState();
    QList<qsizetype> SelectedRows() const;

    ChannelList& list_;
    ChannelListModel* model_;
    QWidget* toolBar_;
    QAction* getList_ = nullptr;
    QAction* shortList_ = nullptr;
    QAction* addFavourites_ = nullptr;
    QAction* reFilter_ = nullptr;
    QAction* removeAdult_ = nullptr;
    QAction* joinSelected_ = nullptr;
    QCheckBox* keywordOn_;
    QLineEdit* keyword_;
    QSpinBox* minUsers_;
    QSpinBox* maxUsers_;
    QProgressBar* gauge_;
    QTableView* view_;
};

} // namespace norvu
