#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;

namespace norvu {

// The "DCC" settings page: what happens to a DCC chat offer ("When a User requests a DCC
// Chat:") and to an offered file ("On an Inbound File:"). It edits the two settings in
// place.
class DccPage : public QWidget {
    Q_OBJECT
public:
    DccPage(int& chatInboundAction, int& fileInboundAction, QWidget* parent = nullptr);

    QButtonGroup* ChatChoices() const { return chatChoices_; }
    QButtonGroup* FileChoices() const { return fileChoices_; }
    QLabel* PlainNote() const { return plainNote_; }

private:
    QButtonGroup* AddChoices(const QString& caption, const QStringList& choices, int& value);

    QButtonGroup* chatChoices_;
    QButtonGroup* fileChoices_;
    QLabel* plainNote_;
};

} // namespace norvu
