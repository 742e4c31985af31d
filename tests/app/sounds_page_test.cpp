/*
 * Tests the sounds settings page against an EventSounds table driven by two fake devices, one for
 * wave and one for MIDI files. The fixture links two events to files in a temporary folder before
 * building the page. It replaces the file dialog with a lambda that logs each title and start
 * folder and returns chosen, where empty means cancelled. Each test works the rows, the selection
 * and the buttons, then checks the EventSounds links, the fake devices or the SoundSettings the
 * page writes into.
 */
#include "app/settings.h"
#include "app/widgets/sounds_page.h"
#include "automation/event_sounds.h"
#include "support/fake_sound_device.h"
#include "support/temp_program_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// A row's index equals its event's enum value, so these pick that event's row.
constexpr int kInboundMessage = static_cast<int>(ProgramEventId::InboundMessage);
constexpr int kTopicChanged = static_cast<int>(ProgramEventId::TopicChanged);

class SoundsPageTest : public ::testing::Test {
protected:
    SoundsPageTest() {
        // Capital extensions test that paths are kept as given; the contents are only a wave and a
        // MIDI header.
        folder.Write("Snd/Ding.WAV", "RIFF");
        folder.Write("Snd/Tune.MID", "MThd");
        sounds.SetLink(ProgramEventId::InboundMessage, {true, Path("Snd/Ding.WAV")});
        // Linked but not ticked, to keep a link and its tick apart.
        sounds.SetLink(ProgramEventId::YouConnectingToServer, {false, Path("Snd/Tune.MID")});
        page = std::make_unique<SoundsPage>(sounds, settings);
        // The third argument, the filter, is ignored.
        page->SetFileChooser([this](const QString& title, const QString& start, const QString&) {
            asked << title + " in " + start;
            return chosen;
        });
    }

    QString Path(const char* relative) const {
        return folder.FilePath(QString::fromLatin1(relative));
    }
    QListWidgetItem* Row(int row) const { return page->Events()->item(row); }
    void Select(int row) {
        // Clearing first leaves just one row selected, since the list also allows several.
        page->Events()->clearSelection();
        page->Events()->setCurrentRow(row);
    }

    TempProgramFolder folder;
    FakeSoundDevice wave;
    FakeSoundDevice midi;
    EventSounds sounds{wave, midi};
    SoundSettings settings;
    std::unique_ptr<SoundsPage> page;
    QString chosen;
    QStringList asked;
};

TEST_F(SoundsPageTest, RowsShowEachEventWithItsLinkAndTick) {
    // One row per event, YouConnectingToServer at row 0; rows without a link show the event name
    // alone.
    ASSERT_EQ(page->Events()->count(), 35);
    EXPECT_EQ(Row(0)->text(), "You Connecting to Server - " + Path("Snd/Tune.MID"));
    EXPECT_EQ(Row(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Row(kInboundMessage)->text(), "Inbound Message - " + Path("Snd/Ding.WAV"));
    EXPECT_EQ(Row(kInboundMessage)->checkState(), Qt::Checked);
    EXPECT_EQ(Row(34)->text(), "Channel Mode has Changed");

    // A tick writes through to EventSounds at once, with no apply step.
    Row(0)->setCheckState(Qt::Checked);
    Row(kInboundMessage)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(sounds.Link(ProgramEventId::YouConnectingToServer).on);
    EXPECT_FALSE(sounds.Link(ProgramEventId::InboundMessage).on);
}

TEST_F(SoundsPageTest, LinkAndUnlinkChangeOnlyTheSelectedEvent) {
    settings.soundDialogPath = folder.Path();
    Select(kTopicChanged);
    // Empty means the dialog was cancelled, so the link stays empty.
    chosen.clear(); // cancelled
    page->LinkButton()->click();
    EXPECT_EQ(sounds.Link(ProgramEventId::TopicChanged).path, QString());

    chosen = Path("Snd/Tune.MID");
    Row(kTopicChanged)->setCheckState(Qt::Checked);
    page->LinkButton()->click();
    // Both clicks open the dialog in soundDialogPath; the accepted file's folder then becomes the
    // next start.
    EXPECT_EQ(asked, QStringList(2, "Select Sound in " + folder.Path()));
    // The path as chosen, capitals and all; the tick stays.
    EXPECT_EQ(sounds.Link(ProgramEventId::TopicChanged).path, Path("Snd/Tune.MID"));
    EXPECT_TRUE(sounds.Link(ProgramEventId::TopicChanged).on);
    EXPECT_EQ(Row(kTopicChanged)->text(), "Channel Topic has Changed - " + Path("Snd/Tune.MID"));
    EXPECT_EQ(settings.soundDialogPath, Path("Snd"));

    Select(kInboundMessage);
    page->UnlinkButton()->click();
    EXPECT_EQ(Row(kInboundMessage)->text(), "Inbound Message");
    // Unlinking clears the tick as well as the path.
    EXPECT_EQ(Row(kInboundMessage)->checkState(), Qt::Unchecked);
    EXPECT_EQ(sounds.Link(ProgramEventId::InboundMessage).path, QString());
    EXPECT_EQ(sounds.Link(ProgramEventId::TopicChanged).path, Path("Snd/Tune.MID"));
}

// Playing from the page cuts off what plays, whatever the tick; the buttons below reach the
// players, the switch and the settings.
TEST_F(SoundsPageTest, ButtonsPlayStopDisableAndChooseTheSoundFolder) {
    wave.playing = true;
    midi.playing = true;
    page->Events()->selectAll();
    page->PlayButton()->click();
    // With every row selected, only the two linked files play, each on its own device, the
    // unticked one included.
    EXPECT_EQ(wave.played, QStringList(Path("Snd/Ding.WAV")));
    EXPECT_EQ(midi.played, QStringList(Path("Snd/Tune.MID")));

    page->StopButton()->click();
    EXPECT_FALSE(wave.playing || midi.playing);

    page->DisableButton()->click();
    EXPECT_TRUE(sounds.AllSoundsDisabled());
    page->DisableButton()->click();
    EXPECT_FALSE(sounds.AllSoundsDisabled());

    settings.pDefaultSoundPath = folder.Path() + "/sounds/";
    chosen = Path("Snd/Ding.WAV");
    page->SoundFolderButton()->click();
    // The dialog starts in pDefaultSoundPath; the chosen file's folder is stored with a trailing
    // slash.
    EXPECT_EQ(asked.last(), "Select Path for /Sounds in " + folder.Path() + "/sounds/");
    EXPECT_EQ(settings.pDefaultSoundPath, Path("Snd") + "/");

    page->AcceptBox()->setChecked(true);
    page->PrivateBox()->setChecked(true);
    EXPECT_TRUE(settings.rAccept && settings.rPrivate);
}

TEST_F(SoundsPageTest, OurOwnSoundsAreOfferedWhileTheyAreThere) {
    // Disabled while no own sounds are offered.
    EXPECT_FALSE(page->LinkOwnButton()->isEnabled());
    folder.Write("sounds/chime.wav", "RIFF");
    // deleted.wav has no file in the folder, so only chime.wav is listed.
    page->SetOwnSounds(folder.FilePath("sounds"), {"chime.wav", "deleted.wav"});
    ASSERT_EQ(page->OwnSounds()->count(), 1);
    EXPECT_EQ(page->OwnSounds()->itemText(0), "chime.wav");
    Select(kTopicChanged);
    page->LinkOwnButton()->click();
    EXPECT_EQ(sounds.Link(ProgramEventId::TopicChanged).path, Path("sounds/chime.wav"));
    // Linking is not switching on.
    EXPECT_FALSE(sounds.Link(ProgramEventId::TopicChanged).on);
}

} // namespace
} // namespace norvu::test
