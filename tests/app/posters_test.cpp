// Posters: reading the picture and its palette row from bitmaps made here, the choice of
// poster with its status lines and stored settings, and the Misc page in the real main
// window offscreen, across a restart.
#include "app/client.h"
#include "app/posters.h"
#include "app/settings.h"
#include "app/widgets/colour_picture.h"
#include "app/widgets/main_window.h"
#include "app/widgets/misc_page.h"
#include "app/widgets/settings_area.h"
#include "base/ini_file.h"
#include "base/status_history.h"
#include "chat/widgets/chat_area.h"
#include "chat/widgets/tpickerpanel.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::TempProgramFolder;

// Distinct palette colours, so each palette slot can be checked on its own.
constexpr QRgb kColour1 = 0xFF102030;
constexpr QRgb kColour2 = 0xFF405060;
constexpr QRgb kColour3 = 0xFF708090;
constexpr QRgb kColour4 = 0xFFA0B0C0;
constexpr QRgb kWhite = 0xFFFFFFFF;
// Differs from kWhite in one bit, which shows the mode pixel has to be exactly white.
constexpr QRgb kNearWhite = 0xFFFFFFFE;
constexpr QRgb kFill = 0xFF336699;

// A poster filled with one colour, its last row carrying the palette; text tells posters
// apart by their caption colour.
QImage MakePoster(QSize size, QRgb fill, QRgb modePixel, QRgb text) {
    // RGB32 keeps an opaque alpha, so each colour written can be compared exactly with the colour
    // read back.
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    const QRgb palette[] = {kColour1, kColour2, kColour3, kColour4, modePixel, text};
    // Palette entries go at x = 1 to 6 of the bottom row, with x = 0 left as fill. The bound stops
    // early on narrow images: a width of 6 writes only five entries and drops the text colour,
    // which the too-narrow case relies on.
    for (int i = 0; i < 6 && i + 1 < size.width(); ++i)
        image.setPixel(i + 1, size.height() - 1, palette[i]);
    return image;
}

// Returns whether the BMP was written, so callers can assert on it. The default text colour is the
// one the read test expects in every case.
bool SavePoster(const QString& path, QSize size, QRgb fill = kFill, QRgb modePixel = 0,
                QRgb text = 0xFFEEDDCC) {
    return MakePoster(size, fill, modePixel, text).save(path, "BMP");
}

// A BMP header that claims 100,000 by 100,000 pixels, far beyond Qt's allocation limit.
QByteArray HugeBmpHeader() {
    QByteArray bytes("BM");
    // Appends the value little-endian, low byte first, as BMP fields are stored.
    const auto put32 = [&](quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&](quint16 value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char(value >> 8));
    };
    put32(54 + 64); // file size (a lie, as the rest)
    put32(0);
    put32(54); // pixel data offset
    // 40 is the info header size; together with the 14-byte file header it makes the offset of 54
    // above. Width and height follow, then one plane, 24 bits per pixel and six zero fields.
    put32(40);
    put32(100000);
    put32(100000);
    put16(1);
    put16(24);
    for (int i = 0; i < 6; ++i)
        put32(0);
    // Only 64 bytes of pixel data follow, far fewer than the claimed size needs.
    bytes.append(64, '\0');
    return bytes;
}

// One row of the read table. make writes whatever should sit at the path and returns whether it
// could, and read says whether ReadPoster should return a poster. picture and otherMode are
// checked only when it does.
struct ReadCase {
    const char* name;
    std::function<bool(const QString& path)> make;
    bool read;
    QSize picture; // 0 by 0: no picture rows
    bool otherMode;
};

TEST(ReadPoster, TakesThePaletteFromTheLastRowOfGoodFilesOnly) {
    // Each readable file is one row taller than its picture: 9 by 5 reads as a 9 by 4 picture, and
    // a one-row file leaves only the palette.
    const ReadCase cases[] = {
        {"good", [](const QString& p) { return SavePoster(p, QSize(9, 5)); }, true, QSize(9, 4),
         false},
        {"white pixel 5 selects the other drawing mode",
         [](const QString& p) { return SavePoster(p, QSize(7, 3), kFill, kWhite); }, true,
         QSize(7, 2), true},
        {"almost white is not white",
         [](const QString& p) { return SavePoster(p, QSize(7, 3), kFill, kNearWhite); }, true,
         QSize(7, 2), false},
        {"one row high: the palette without a picture",
         [](const QString& p) { return SavePoster(p, QSize(7, 1)); }, true, QSize(0, 0), false},
        {"too narrow for its palette",
         [](const QString& p) { return SavePoster(p, QSize(6, 5)); },
         false,
         {},
         false},
        {"not an image",
         [](const QString& p) {
             QFile file(p);
             return file.open(QIODevice::WriteOnly) && file.write("BMno bitmap at all") > 0;
         },
         false,
         {},
         false},
        {"beyond the allocation limit",
         [](const QString& p) {
             QFile file(p);
             return file.open(QIODevice::WriteOnly) && file.write(HugeBmpHeader()) > 0;
         },
         false,
         {},
         false},
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }, false, {}, false},
        {"missing", [](const QString&) { return true; }, false, {}, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so files from one case never reach another.
        TempProgramFolder folder;
        const QString path = folder.FilePath("posters/p.bmp");
        ASSERT_TRUE(c.make(path));
        const std::optional<PosterImage> poster = ReadPoster(path);
        ASSERT_EQ(poster.has_value(), c.read);
        if (!poster)
            continue;
        EXPECT_EQ(poster->picture.size(), c.picture);
        // The one-row case has to give a null picture, not an empty but valid one.
        EXPECT_EQ(poster->picture.isNull(), c.picture.isEmpty());
        EXPECT_EQ(poster->palette.colour1, QColor(kColour1));
        EXPECT_EQ(poster->palette.colour2, QColor(kColour2));
        EXPECT_EQ(poster->palette.colour3, QColor(kColour3));
        EXPECT_EQ(poster->palette.colour4, QColor(kColour4));
        EXPECT_EQ(poster->palette.text, QColor(0xFFEEDDCC));
        EXPECT_EQ(poster->palette.otherMode, c.otherMode);
        if (!c.picture.isEmpty()) {
            // In the file, x = 1 of this row held kColour1 from the palette row. Reading kFill
            // there shows that row was cut off the picture.
            EXPECT_EQ(poster->picture.pixel(1, c.picture.height() - 1), kFill)
                << "the palette row is not part of the picture";
        }
    }
}

TEST(ReadPoster, EveryShippedPosterIsAPoster) {
    // Reads the posters from the Qt resource seed the program ships, so any shipped file
    // ReadPoster rejects fails here.
    const QStringList shipped = QDir(QStringLiteral(":/seed/posters")).entryList(QDir::Files);
    EXPECT_GE(shipped.size(), 2);
    for (const QString& name : shipped)
        EXPECT_TRUE(ReadPoster(QStringLiteral(":/seed/posters/") + name)) << name.toStdString();
}

class PosterChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        ASSERT_TRUE(SavePoster(folder_.FilePath("posters/good.bmp"), QSize(8, 4)));
        ASSERT_TRUE(folder_.Write("posters/broken.bmp", "BM broken"));
    }

    TempProgramFolder folder_;
    StatusHistory status_;
    MiscSettings settings_;
    // Built after folder_, status_ and settings_ because it is declared after them, so the folder
    // path and the references it takes exist first.
    PosterChoice posters_{folder_.Path() + "/posters/", status_, settings_};
};

TEST_F(PosterChoiceTest, OnlyAReadablePosterIsShownAndOnlyAMissingOneIsReported) {
    struct Step {
        const char* name;
        bool shown;
        QString statusLine; // empty: none added
    };
    // The expected line appears only for gone.bmp and ../norvu.ini. broken.bmp, fl2xfvc.dcm and
    // the empty name are refused without one.
    const QString missing = QStringLiteral("Can't find tile proper tile ");
    const Step steps[] = {
        {"good.bmp", true, {}},
        {"gone.bmp", false, missing + "gone.bmp"},
        {"good.bmp", true, {}},
        {"broken.bmp", false, {}},
        {"fl2xfvc.dcm", false, {}},
        {"", false, {}}, // an empty lastposter would name the folder itself
        {"../norvu.ini", false, missing + "../norvu.ini"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Status lines are counted before each Load, so a step that expects none fails if one is
        // added.
        const qsizetype before = status_.Lines().size();
        EXPECT_EQ(posters_.Load(step.name), step.shown);
        EXPECT_EQ(posters_.Loaded(), step.shown);
        EXPECT_EQ(posters_.Shown().has_value(), step.shown);
        if (step.statusLine.isEmpty()) {
            EXPECT_EQ(status_.Lines().size(), before);
        } else {
            EXPECT_EQ(status_.Last(), step.statusLine);
        }
        // The last poster shown stays the one stored.
        EXPECT_EQ(posters_.CurrentPoster(), "good.bmp");
        EXPECT_EQ(settings_.lastPoster, "good.bmp");
    }
}

TEST_F(PosterChoiceTest, StartUpWithoutPosterStoresNoneAndSwitchingBackShowsTheList) {
    // With usePoster set, DontUse reads true after Start, so the switch is on and nothing loads.
    // Start also clears lastPoster because nothing is shown.
    settings_.usePoster = true;
    settings_.lastPoster = "good.bmp";
    posters_.Start();
    EXPECT_TRUE(posters_.DontUse());
    EXPECT_FALSE(posters_.Loaded());
    EXPECT_EQ(settings_.lastPoster, "") << "shut-down stores the poster shown in this run";

    // broken.bmp comes first, so the first switch-off loads a file that fails to read.
    const QStringList listed = {"broken.bmp", "good.bmp"};
    // A click in the list while the switch is on shows nothing.
    posters_.ClickPoster("good.bmp");
    EXPECT_FALSE(posters_.Loaded());
    // Off: nothing was shown yet, so the first entry is selected and loaded (it is broken).
    EXPECT_EQ(posters_.SwitchDontUse(false, listed), "broken.bmp");
    EXPECT_FALSE(posters_.Loaded());
    EXPECT_FALSE(settings_.usePoster);
    posters_.ClickPoster("good.bmp");
    EXPECT_TRUE(posters_.Loaded());
    // On and off again: the poster shown is the one selected and shown again.
    EXPECT_EQ(posters_.SwitchDontUse(true, listed), "good.bmp");
    EXPECT_FALSE(posters_.Loaded());
    EXPECT_TRUE(settings_.usePoster);
    // Switching off returns the name it selects and loads it. good.bmp is now also stored as
    // lastPoster.
    EXPECT_EQ(posters_.SwitchDontUse(false, listed), "good.bmp");
    EXPECT_TRUE(posters_.Loaded());
    EXPECT_EQ(settings_.lastPoster, "good.bmp");
}

// The Misc page in the real window: posters chosen there show behind the picker, the frame
// colour picked reaches the tile frame, and a restart finds everything as it was left.
class MiscPageTest : public ::testing::Test {
protected:
    // The caption colours tell a and b apart through the picker's text colour, and kFillB lets the
    // drawn picture be checked.
    static constexpr QRgb kTextA = 0xFF0000AA;
    static constexpr QRgb kTextB = 0xFF00BB00;
    static constexpr QRgb kFillB = 0xFF884422;

    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        // Three readable posters, one with an upper-case extension, and a text file the list has
        // to leave out. norvu.ini names b.bmp as the last poster.
        ASSERT_TRUE(
            SavePoster(folder_.FilePath("posters/a.bmp"), QSize(12, 10), 0xFF224488, 0, kTextA));
        ASSERT_TRUE(
            SavePoster(folder_.FilePath("posters/b.bmp"), QSize(12, 10), kFillB, 0, kTextB));
        ASSERT_TRUE(SavePoster(folder_.FilePath("posters/C.BMP"), QSize(12, 10)));
        ASSERT_TRUE(folder_.Write("posters/notes.txt", "not a poster"));
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,\n[MISC]\nlastposter=b.bmp\n");
        Start();
    }
    void TearDown() override { Stop(); }

    // Builds a client and window on the same folder, so calling it after Stop reads back what
    // shut-down stored.
    void Start() {
        client_ = std::make_unique<Client>(folder_.Path() + "/");
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        ASSERT_TRUE(window_->ShowSettingsPage("Misc"));
        page_ = window_->Settings().Page("Misc")->findChild<MiscPage*>();
        ASSERT_NE(page_, nullptr);
    }
    // The window is closed and reset before the client. Once Stop returns, norvu.ini holds what
    // this run stored, which the restart checks read.
    void Stop() {
        if (window_)
            window_->close();
        window_.reset();
        client_.reset();
    }
    // Clicks the centre of the one list row whose text matches exactly. A missing or doubled name
    // fails the assert, which ends only this helper.
    void Click(const QString& poster) {
        QListWidget* list = page_->PosterList();
        const QList<QListWidgetItem*> found = list->findItems(poster, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found[0]).center());
    }
    QString Selected() const {
        QListWidgetItem* item = page_->PosterList()->currentItem();
        return item ? item->text() : QString();
    }
    QColor PickerText() const { return window_->Picker().Colours().text; }
    // The text colour the picker falls back to without a poster, taken from its widget palette.
    QColor SystemText() const { return PickerPalette::System(window_->Picker().palette()).text; }

    TempProgramFolder folder_;
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
    MiscPage* page_ = nullptr;
};

TEST_F(MiscPageTest, PostersChosenOnThePageShowBehindThePicker) {
    QListWidget* list = page_->PosterList();
    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        listed << list->item(row)->text();
    // C.BMP comes after b.bmp, so the list is not in plain byte order, where upper case sorts
    // first. notes.txt is left out.
    EXPECT_EQ(listed, (QStringList{"a.bmp", "b.bmp", "C.BMP"}));
    EXPECT_EQ(Selected(), "b.bmp");
    EXPECT_EQ(PickerText(), QColor(kTextB));
    // The picture itself is drawn behind the rows.
    TPickerpanel& picker = window_->Picker();
    const QImage drawn = picker.grab().toImage();
    // A pixel two above the bottom of the rows area shows b's fill colour, so the poster is
    // painted under the rows.
    EXPECT_EQ(drawn.pixel(1, picker.RowsHeight() - 2), kFillB);

    Click("a.bmp");
    EXPECT_EQ(PickerText(), QColor(kTextA));
    EXPECT_EQ(client_->Posters().CurrentPoster(), "a.bmp");

    // Switching on drops the poster: the text returns to the system colour and b's fill is no
    // longer drawn.
    page_->DontUsePoster()->click();
    EXPECT_EQ(PickerText(), SystemText());
    EXPECT_NE(picker.grab().toImage().pixel(1, picker.RowsHeight() - 2), kFillB);
    Click("b.bmp");
    EXPECT_EQ(PickerText(), SystemText()) << "no poster while the switch is on";
    page_->DontUsePoster()->click();
    EXPECT_EQ(Selected(), "a.bmp") << "the poster last shown, not the entry last clicked";
    EXPECT_EQ(PickerText(), QColor(kTextA));
}

TEST_F(MiscPageTest, TheFrameColourFollowsTheDragAndEverythingSurvivesARestart) {
    ColourPicture* picture = page_->FramePicture();
    // Two points whose colours, from ColourPictureColour for the picture's size, have to differ,
    // or the drag would prove nothing.
    const QPoint first(picture->width() / 4, picture->height() / 2);
    const QPoint second(picture->width() / 2, picture->height() / 3);
    const QColor firstColour = ColourPictureColour(picture->size(), first);
    const QColor secondColour = ColourPictureColour(picture->size(), second);
    ASSERT_NE(firstColour, secondColour);
    QTest::mousePress(picture, Qt::LeftButton, {}, first);
    EXPECT_EQ(window_->Area().TileFrameColor(), firstColour);
    EXPECT_EQ(page_->FrameSample(), firstColour);
    // The move lists LeftButton among the held buttons, which makes it a drag that picks the
    // colour under it.
    QMouseEvent drag(QEvent::MouseMove, QPointF(second), picture->mapToGlobal(QPointF(second)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(picture, &drag);
    EXPECT_EQ(window_->Area().TileFrameColor(), secondColour);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, second);
    // The same kind of move after release, with no button held: the colour has to stay.
    QMouseEvent hover(QEvent::MouseMove, QPointF(first), picture->mapToGlobal(QPointF(first)),
                      Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(picture, &hover);
    EXPECT_EQ(window_->Area().TileFrameColor(), secondColour) << "picking ended on release";

    // The switch is turned on before shutting down, so the ini shows useposter=1 while lastposter
    // keeps b.bmp, the poster shown in this run.
    page_->DontUsePoster()->click();
    Stop();
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder_.FilePath("norvu.ini")));
    EXPECT_EQ(ini.ReadString("MISC", "lastposter", {}), "b.bmp");
    EXPECT_EQ(ini.ReadString("MISC", "useposter", {}), "1");

    // The restart restores the frame colour and the switch. With nothing shown, the first entry is
    // selected, and switching off then loads it.
    Start();
    EXPECT_EQ(window_->Area().TileFrameColor(), secondColour);
    EXPECT_EQ(page_->FrameSample(), secondColour);
    EXPECT_TRUE(page_->DontUsePoster()->isChecked());
    EXPECT_EQ(PickerText(), SystemText());
    EXPECT_EQ(Selected(), "a.bmp") << "nothing shown in this run: the first entry";
    page_->DontUsePoster()->click();
    EXPECT_EQ(client_->Posters().CurrentPoster(), "a.bmp");
    EXPECT_EQ(PickerText(), QColor(kTextA));
}

TEST_F(MiscPageTest, TheNotificationSwitchStartsOnAndSurvivesARestart) {
    // The switch starts on with a norvu.ini that does not mention it. Clicking it off reaches the
    // settings at once and is written as 0 on shut-down.
    EXPECT_TRUE(page_->DesktopNotifications()->isChecked());
    page_->DesktopNotifications()->click();
    EXPECT_FALSE(client_->SettingsFile().Values().misc.desktopNotifications);
    Stop();
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder_.FilePath("norvu.ini")));
    EXPECT_EQ(ini.ReadString("MISC", "desktopnotifications", {}), "0");
    Start();
    EXPECT_FALSE(page_->DesktopNotifications()->isChecked());
}

} // namespace
} // namespace norvu
