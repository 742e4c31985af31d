/*
 * Builds the Scripts settings page on a Scripts object and keeps the two in step. Buttons call
 * private actions that read the selected row and either change the script at once or open a dialog
 * that deletes itself when closed. When their dialog is accepted, edit and rename first check that
 * the row still holds the object they started with. Scripts' signals refresh the caption, the
 * Disable button and the check list, which Refill rebuilds from Scripts::Rows(); each lambda slot
 * runs its body through Guarded.
 */
#include "automation/widgets/scripts_page.h"

#include "automation/script_files.h"
#include "automation/scripts.h"
#include "automation/widgets/add_object_dialog.h"
#include "automation/widgets/auto_op_dialog.h"
#include "automation/widgets/rename_object_dialog.h"
#include "automation/widgets/script_object_dialog.h"
#include "base/guard.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace norvu {

namespace {

const QString kFilter = QStringLiteral("NorvuIRC Script File (*.sct)");

// Shows a dialog window-modal and runs onAccepted when it closes with "Okay".
template <typename Dialog, typename OnAccepted>
void OpenDialog(Dialog* dialog, OnAccepted onAccepted) {
    // With WA_DeleteOnClose the dialog frees itself after closing, so nothing keeps its pointer
    // beyond the accepted handler.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog is the connection's context, so the connection goes with it; onAccepted gets the
    // dialog so it can read what the user entered.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, onAccepted] { Guarded([&] { onAccepted(*dialog); }); });
    // open() returns at once: the calling action ends here, and the work happens later in
    // onAccepted, or never if the dialog is cancelled.
    dialog->open();
}

} // namespace

ScriptsPage::ScriptsPage(Scripts& scripts, QWidget* parent)
    : QWidget(parent), scripts_(scripts), caption_(new QLabel(scripts.Caption())),
      list_(new QListWidget) {
    auto* left = new QVBoxLayout;
    left->addWidget(caption_);
    left->addWidget(new QLabel(QStringLiteral("It Contains the following Objects:")));
    left->addWidget(list_, 1);

    auto* right = new QVBoxLayout;
    QToolButton* disable = AddButton(QStringLiteral("Disable"), nullptr);
    disable->setCheckable(true);
    disable->setChecked(scripts.Disabled());
    right->addWidget(disable);
    // Captions in the order the buttons appear down the right column. "Create New Script" has no
    // member action and is connected to Scripts directly further down.
    const std::pair<const char*, void (ScriptsPage::*)()> actions[] = {
        {"Create New Script", nullptr},
        {"Load a Script", &ScriptsPage::LoadScript},
        {"Save this Script", &ScriptsPage::SaveScript},
        {"Add Script Object", &ScriptsPage::AddObject},
        {"Edit Object", &ScriptsPage::EditObject},
        {"Rename this Object", &ScriptsPage::RenameObject},
        {"Delete Object", &ScriptsPage::DeleteObject},
        {"Move Object Down", &ScriptsPage::MoveDown},
        {"Move Object Up", &ScriptsPage::MoveUp},
    };
    for (const auto& [text, action] : actions)
        right->addWidget(AddButton(QString::fromLatin1(text), action));
    right->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // Found by caption in buttons_, so this must come after AddButton has registered that caption.
    connect(Button(QStringLiteral("Create New Script")), &QToolButton::clicked, this,
            [this] { Guarded([this] { scripts_.CreateNewScript(); }); });
    connect(disable, &QToolButton::toggled, this,
            [this](bool on) { Guarded([&] { scripts_.SetDisabled(on); }); });
    connect(&scripts, &Scripts::DisabledChanged, disable, &QToolButton::setChecked);
    connect(&scripts, &Scripts::CaptionChanged, caption_, &QLabel::setText);
    connect(&scripts, &Scripts::RowsChanged, this, [this] { Guarded([this] { Refill(); }); });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        Guarded([&] {
            // Refill sets each item's check state, which emits itemChanged; without this flag
            // every rebuild would write each row's state back to Scripts.
            if (!filling_)
                scripts_.SetRowOn(list_->row(item), item->checkState() == Qt::Checked);
        });
    });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { EditObject(); }); });
    Refill();
}

// Creates a text-only button that widens to the column, records it under its caption for Button(),
// and connects clicked to the member action when one is given.
QToolButton* ScriptsPage::AddButton(const QString& text, void (ScriptsPage::*action)()) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons_[text] = button;
    if (action != nullptr)
        connect(button, &QToolButton::clicked, this,
                [this, action] { Guarded([&] { (this->*action)(); }); });
    return button;
}

QToolButton* ScriptsPage::Button(const QString& text) const {
    const auto found = buttons_.find(text);
    return found == buttons_.end() ? nullptr : found->second;
}

// The selection is kept by position, not by name: with row 2 selected and the list rebuilt to two
// rows, nothing is selected afterwards.
void ScriptsPage::Refill() {
    const int selected = SelectedRow();
    filling_ = true;
    list_->clear();
    for (const ScriptRow& row : scripts_.Rows()) {
        auto* item = new QListWidgetItem(row.name, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(row.on ? Qt::Checked : Qt::Unchecked);
    }
    if (selected >= 0 && selected < list_->count())
        list_->setCurrentRow(selected);
    filling_ = false;
}

// Also -1 when a current item exists but is not selected; RenameObject and Move do nothing on -1.
int ScriptsPage::SelectedRow() const {
    const QListWidgetItem* item = list_->currentItem();
    return item != nullptr && item->isSelected() ? list_->row(item) : -1;
}

// Starts in the program's scripts folder and accepts only an existing file; fileSelected carries
// the full path chosen.
void ScriptsPage::LoadScript() {
    auto* dialog = new QFileDialog(this, QStringLiteral("Load Script"),
                                   ScriptsFolder(scripts_.ProgramFolder()), kFilter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // Whatever folder was chosen, the script is the file of that name in scripts/.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        Guarded([&] { scripts_.LoadScript(QFileInfo(file).fileName()); });
    });
    dialog->open();
}

// Unlike loading, the full chosen path goes to Scripts::SaveScript. The current name is
// preselected, and a name typed without a suffix gets ".sct", so "mine" becomes "mine.sct".
void ScriptsPage::SaveScript() {
    auto* dialog = new QFileDialog(this, QStringLiteral("Save Script"),
                                   ScriptsFolder(scripts_.ProgramFolder()), kFilter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("sct"));
    dialog->selectFile(scripts_.CurrentScriptName());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { Guarded([&] { scripts_.SaveScript(file); }); });
    dialog->open();
}

void ScriptsPage::AddObject() {
    OpenDialog(new AddObjectDialog(scripts_.ObjectFileNames(), this),
               [this](AddObjectDialog& dialog) { scripts_.AddObject(dialog.Selected()); });
}

// True only when row is still in range and the object there still has the recorded name; after a
// deletion, move or rename in the meantime, the change is dropped.
bool ScriptsPage::StillNamed(int row, const QString& name) const {
    return row >= 0 && row < int(scripts_.Rows().size()) && scripts_.Rows()[row].name == name;
}

void ScriptsPage::EditObject() {
    const int row = SelectedRow();
    const auto object = scripts_.ReadObject(row);
    if (!object)
        return;
    // The row is looked at again when the dialog closes: the list may have changed meanwhile.
    const QString name = scripts_.Rows().at(row).name;
    // Used by both kinds of dialog; row and name are copied in because the action returns before
    // the dialog closes.
    const auto write = [this, row, name](const ScriptObjectFields& fields) {
        if (StillNamed(row, name))
            scripts_.WriteObject(row, fields);
    };
    if (object->kind == ScriptObjectKind::AutoOp) {
        OpenDialog(new AutoOpDialog(object->fields, this),
                   [write](AutoOpDialog& dialog) { write(dialog.Fields()); });
        return;
    }
    OpenDialog(new ScriptObjectDialog(object->kind, object->fields, this),
               [write](ScriptObjectDialog& dialog) { write(dialog.Fields()); });
}

void ScriptsPage::RenameObject() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QString name = scripts_.Rows().at(row).name;
    OpenDialog(new RenameObjectDialog(name, this), [this, row, name](RenameObjectDialog& dialog) {
        if (StillNamed(row, name))
            scripts_.RenameObject(row, dialog.NewName());
    });
}

void ScriptsPage::DeleteObject() {
    scripts_.DeleteRow(SelectedRow());
}

void ScriptsPage::MoveDown() {
    Move(+1);
}

void ScriptsPage::MoveUp() {
    Move(-1);
}

// delta is +1 for down and -1 for up; MoveRow returns the row the object ends up on, and that row
// becomes current so the next click moves the same object.
void ScriptsPage::Move(int delta) {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const int to = scripts_.MoveRow(row, delta);
    list_->setCurrentRow(to);
}

} // namespace norvu
