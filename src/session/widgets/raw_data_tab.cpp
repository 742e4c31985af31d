/*
 * Builds the Raw Data tab and ties it to RawData in both directions: button clicks call RawData's
 * setters, and RawData's LineShown, ViewCleared and LoggingChanged signals update the view and the
 * log button. Every handler runs inside Guarded.
 */
#include "session/widgets/raw_data_tab.h"

#include "base/guard.h"
#include "session/raw_data.h"
#include "session/widgets/raw_data_view.h"
#include "session/widgets/raw_input_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace norvu {

RawDataTab::RawDataTab(RawData& raw, RawInput& input, QWidget* parent)
    : QWidget(parent), view_(new RawDataView(this)), input_(new RawInputBox(input, this)),
      show_(new QPushButton(QStringLiteral("Show Raw Data"), this)),
      log_(new QPushButton(QStringLiteral("Log Raw Data to File"), this)),
      clear_(new QPushButton(QStringLiteral("Clear"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(view_, 1);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(6);
    strip->addWidget(input_, 1);
    strip->addSpacing(10 - strip->spacing()); // the box ends 10 pixels before the buttons
    show_->setObjectName(QStringLiteral("rawshow"));
    log_->setObjectName(QStringLiteral("rawlog"));
    clear_->setObjectName(QStringLiteral("rawclear"));
    show_->setCheckable(true);
    log_->setCheckable(true);
    // The two checkable buttons start from RawData's current state rather than unchecked.
    show_->setChecked(raw.ShowRawData());
    log_->setChecked(raw.RawLogActive());
    for (QPushButton* button : {show_, log_, clear_}) {
        // Without auto-default, Enter in the input box presses no button, and Qt::TabFocus keeps a
        // mouse click from pulling the focus out of the box.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        strip->addWidget(button);
    }
    layout->addLayout(strip);
    input_->setEnabled(false); // until a connection is made

    // The lambdas hold raw by reference, so raw must outlive the tab; clicked passes the button's
    // new checked state as on.
    connect(show_, &QPushButton::clicked, this,
            [&raw](bool on) { Guarded([&] { raw.SetShowRawData(on); }); });
    connect(log_, &QPushButton::clicked, this,
            [&raw](bool on) { Guarded([&] { raw.SetLogToFile(on); }); });
    connect(clear_, &QPushButton::clicked, this, [&raw] { Guarded([&] { raw.ClearView(); }); });

    connect(&raw, &RawData::LineShown, this, [this](const QString& text, bool bold) {
        Guarded([&] { view_->AppendLine(text, bold); });
    });
    connect(&raw, &RawData::ViewCleared, this, [this] { Guarded([this] { view_->clear(); }); });
    connect(&raw, &RawData::LoggingChanged, this, [this](bool on) {
        Guarded([&] {
            // The blocker keeps log_ from emitting toggled while it only mirrors what RawData
            // reports.
            const QSignalBlocker quiet(log_);
            log_->setChecked(on);
        });
    });
}

void RawDataTab::Activated() {
    // While the box is disabled, as it is before a connection, the focus stays where it is.
    if (input_->isVisible() && input_->isEnabled())
        input_->setFocus(Qt::OtherFocusReason);
}

} // namespace norvu
