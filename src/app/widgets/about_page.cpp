/*
 * Builds the About page top to bottom in one vertical layout: a bold title enlarged by four
 * points, a one-line description, the program folder with native separators, the running Qt
 * version, then a row with the address field and its button. Pressing the button or Enter in the
 * field runs the same handler, which passes the trimmed field text to the supplied callback.
 */
#include "app/widgets/about_page.h"

#include "app/version.h"
#include "base/guard.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvu {

AboutPage::AboutPage(const QString& programFolder, std::function<void(const QString&)> openWebLink,
                     QWidget* parent)
    : QWidget(parent), address_(new QLineEdit(QString::fromLatin1(kWebAddress), this)),
      goThere_(new QPushButton(QStringLiteral("Go There"), this)) {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromLatin1(kVersionText), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(new QLabel(
        QStringLiteral("A desktop IRC client: channels, private and DCC chats, file transfers."),
        this));
    // Where the settings, logs and received files are: the first thing asked when a file
    // is to be found or backed up.
    auto* folder = new QLabel(
        QStringLiteral("Program folder: ") + QDir::toNativeSeparators(programFolder), this);
    folder->setObjectName(QStringLiteral("aboutfolder"));
    // Plain text keeps a path containing '<' or '&' from being read as rich text, and mouse
    // selection lets the path be copied.
    folder->setTextFormat(Qt::PlainText);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(folder);
    // The Qt the program runs on, which is what a bug report needs.
    layout->addWidget(new QLabel(QStringLiteral("Qt ") + QString::fromLatin1(qVersion()), this));
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("How IRC works, explained:"), this));

    auto* row = new QHBoxLayout;
    address_->setObjectName(QStringLiteral("aboutaddress"));
    goThere_->setObjectName(QStringLiteral("aboutgothere"));
    row->addWidget(address_, 1);
    row->addWidget(goThere_);
    layout->addLayout(row);
    layout->addStretch(1);

    // The callback is moved into this lambda, and each of the two connections below gets its own
    // copy of it. Blank text or an empty callback does nothing, so clearing the field and pressing
    // Enter opens nothing.
    const auto go = [this, open = std::move(openWebLink)] {
        Guarded([&] {
            const QString address = address_->text().trimmed();
            if (!address.isEmpty() && open)
                open(address);
        });
    };
    connect(goThere_, &QPushButton::clicked, this, go);
    connect(address_, &QLineEdit::returnPressed, this, go);
}

} // namespace norvu
