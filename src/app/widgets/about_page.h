#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace norvu {

// The "About" settings page: the program's name and version, where it keeps its files, and
// a web address with "Go There", which opens the address in the browser the way a link
// in a chat does.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char kWebAddress[] = "https://modern.ircdocs.horse/";

    // openWebLink: what "Go There" does with the field's text.
    AboutPage(const QString& programFolder, std::function<void(const QString&)> openWebLink,
              QWidget* parent = nullptr);

    QLineEdit* AddressField() const { return address_; }
    QPushButton* GoThereButton() const { return goThere_; }

private:
    QLineEdit* address_;
    QPushButton* goThere_;
};

} // namespace norvu
