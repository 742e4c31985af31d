#pragma once

#include "chat/chat_text_model.h"
#include "chat/chat_theme.h"
#include "chat/nick_list.h"
#include "chat/theme_properties.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTimer;

namespace norvu {

class Asker;
class ChatRegistry;
class Tchattext;
class Tnicklistbox;
class Ttextentry;
class ThemeCache;
struct DisplaySettings;

// A picture of colours to pick from: pressing the left button takes the colour under the
// pointer, and moving with it held keeps taking colours.
class ColourPalette : public QWidget {
    Q_OBJECT
public:
    explicit ColourPalette(QWidget* parent = nullptr);
    QSize sizeHint() const override { return picture_.size(); }
    const QImage& Picture() const { return picture_; }

signals:
    void ColourTaken(qint32 colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Take(QPoint point);
    QImage picture_;
    bool dragging_ = false;
};

// The "Themes" settings page: the theme editor. A drop-down list of properties picks what
// to edit, the control for its kind edits it, and every change shows at once in the
// preview (a chat view with its nick list and entry, holding a sample conversation) and,
// a moment later, in the open chats using the theme.
class ThemesPage : public QWidget {
    Q_OBJECT
public:
    struct Links {
        QString themesFolder;
        ThemeCache& cache;
        ChatRegistry& chats;
        DisplaySettings& display;
        Asker& asker;
    };
    explicit ThemesPage(Links links, QWidget* parent = nullptr);
    ~ThemesPage() override;

    // Shows a theme in the preview (NewTheme1 when it has no file) and remembers it as
    // the theme last shown.
    void ShowThemePreview(const QString& name);
    const ChatTheme& Theme() const { return theme_; }
    QString Caption() const;

    void ChooseProperty(const QString& caption);
    const ThemeProperty* Property() const { return property_; }
    // A colour taken from the palette, the colour dialog or the preview.
    void TakeColour(qint32 colour);
    // Saves under a name in the themes folder; false (with a message) when refused.
    bool SaveAs(const QString& name);
    // The toolbar's buttons.
    void NewTheme();
    void OpenTheme();
    void Save();
    void DeleteTheme();

    // The widgets, for tests and the screenshots.
    Tchattext& Preview() const { return *preview_; }
    Tnicklistbox& PreviewNicks() const { return *previewNicks_; }
    Ttextentry& PreviewEntry() const { return *previewEntry_; }
    ColourPalette& Palette() const { return *palette_; }
    QComboBox& Properties() const { return *properties_; }
    QLabel& Help() const { return *help_; }
    QLabel& Swatch() const { return *swatch_; }
    QSlider& SizeSlider() const { return *sizeSlider_; }
    QSlider& MarginSlider() const { return *marginSlider_; }
    QListWidget& FontList() const { return *fontList_; }
    QListWidget& PictureList() const { return *pictureList_; }
    QListWidget& UseList() const { return *useList_; }
    QComboBox& UseKind() const { return *useKind_; }
    QLineEdit& UseName() const { return *useName_; }
    void AddUse();
    void RemoveUse();

private:
    QWidget* BuildUseControl();
    QWidget* BuildColourControl();
    QWidget* BuildSwitchControl();
    void FillPreviewText();
    void Store(); // the theme changed: preview now, open chats soon
    void ShowControlValue();
    void FillUseList();
    void FillPictureList();
    void StoreNumber(qint32 value);
    void StoreText(const QString& text);

    Links links_;
    ChatTheme theme_;
    const ThemeProperty* property_ = nullptr;
    ChatTextModel previewText_;
    NickList previewNickList_;

    QLabel* caption_ = nullptr;
    Tchattext* preview_ = nullptr;
    Tnicklistbox* previewNicks_ = nullptr;
    Ttextentry* previewEntry_ = nullptr;
    QComboBox* properties_ = nullptr;
    QStackedWidget* controls_ = nullptr;
    QLabel* help_ = nullptr;
    QWidget* useControl_ = nullptr;
    QComboBox* useKind_ = nullptr;
    QLabel* useNameLabel_ = nullptr;
    QLineEdit* useName_ = nullptr;
    QListWidget* useList_ = nullptr;
    QLineEdit* textEdit_ = nullptr;
    QWidget* colourControl_ = nullptr;
    ColourPalette* palette_ = nullptr;
    QLabel* swatch_ = nullptr;
    QWidget* switchControl_ = nullptr;
    QRadioButton* yes_ = nullptr;
    QRadioButton* no_ = nullptr;
    QListWidget* fontList_ = nullptr;
    QSlider* sizeSlider_ = nullptr;
    QSlider* marginSlider_ = nullptr;
    QListWidget* pictureList_ = nullptr;
    QTimer* chatsFollow_ = nullptr;
    bool showing_ = false; // the controls are being set, not edited
};

} // namespace norvu
