#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace norvu {

class EventSounds;
struct SoundSettings;

// The file types a sound may be, as file dialog filters.
extern const QString kSoundFileFilters;

// The "Sounds" settings page: one row per program event with its linked sound file and the
// tick that switches the link on, the buttons that link, unlink, play and stop, the sound
// folder of "/sound" and peers' requests, "Disable all Sound Events" and the two request
// options. Links live in the EventSounds, folders and options in the SoundSettings; the
// page edits both in place.
class SoundsPage : public QWidget {
    Q_OBJECT
public:
    // Asks for one file: (title, start folder, filters); empty when the user cancels.
    using FileChooser = std::function<QString(const QString&, const QString&, const QString&)>;

    SoundsPage(EventSounds& sounds, SoundSettings& settings, QWidget* parent = nullptr);

    // A file dialog by default; tests answer for the user.
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // The program's own sounds (names of files in folder), offered for linking in one step.
    void SetOwnSounds(const QString& folder, const QStringList& names);

    QListWidget* Events() const { return list_; }
    QPushButton* LinkButton() const { return link_; }
    QPushButton* UnlinkButton() const { return unlink_; }
    QPushButton* PlayButton() const { return play_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* SoundFolderButton() const { return folder_; }
    QPushButton* DisableButton() const { return disable_; }
    QCheckBox* AcceptBox() const { return accept_; }
    QCheckBox* PrivateBox() const { return private_; }
    QComboBox* OwnSounds() const { return ownSounds_; }
    QPushButton* LinkOwnButton() const { return linkOwn_; }

private:
    void ShowRow(int row);
    void Link();
    void LinkTo(const QString& file);
    void Unlink();
    void PlaySelected();
    void ChooseSoundFolder();

    EventSounds& sounds_;
    SoundSettings& settings_;
    FileChooser chooseFile_;
    QListWidget* list_;
    QPushButton* link_;
    QPushButton* unlink_;
    QPushButton* play_;
    QPushButton* stop_;
    QPushButton* folder_;
    QPushButton* disable_;
    QCheckBox* accept_;
    QCheckBox* private_;
    QComboBox* ownSounds_;
    QPushButton* linkOwn_;
    QString ownSoundsFolder_;
    bool showing_ = false; // rows being filled: their ticks are not the user's
};

} // namespace norvu
