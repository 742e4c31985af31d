/*
 * Implements the Themes page: a live preview of a chat with its nick list and entry, beside an
 * editor that shows one theme property at a time with the control for its kind. Every edit lands
 * in the page's copy theme_. Store then restyles the preview and restarts a single-shot timer,
 * after which the open chats take the theme unless it is the built-in one. Loading, saving and
 * deleting go through the theme cache and file helpers, with questions and messages routed through
 * the Asker in links_. ColourPalette is the picker inside the colour control; colour picks made in
 * the preview are handled the same way.
 */
#include "app/widgets/themes_page.h"

#include "app/settings.h"
#include "base/asker.h"
#include "base/guard.h"
#include "chat/chat_registry.h"
#include "chat/theme_cache.h"
#include "chat/theme_file.h"
#include "chat/theme_save.h"
#include "chat/theme_uses.h"
#include "chat/widgets/tchattext.h"
#include "chat/widgets/tnicklistbox.h"
#include "chat/widgets/ttextentry.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace norvu {

namespace {

// How long the open chats wait for the editing to pause before they follow: re-laying out
// a long scrollback on every step of a drag would make the drag lag.
constexpr int kChatsFollowMs = 150;
constexpr int kPaletteWidth = 256;
constexpr int kPaletteHeight = 128;
constexpr int kGreyColumns = 16;

// Hues across, from white at the top through the full colour to black at the bottom, with
// a strip of greys on the right.
QImage PalettePicture() {
    // The image is 256 + 16 = 272 pixels wide and 128 high: the hue grid first, then the grey
    // strip.
    QImage picture(kPaletteWidth + kGreyColumns, kPaletteHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPaletteHeight; ++y) {
        // Lightness runs from 1.0 on row 0 down to 0.0 on row 127; row 64, for example, gives 1 -
        // 64/127 ≈ 0.496.
        const double lightness = 1.0 - double(y) / (kPaletteHeight - 1);
        // Hue is x/256, so it stays below 1.0, and the right edge ends just short of red instead
        // of wrapping back to it.
        for (int x = 0; x < kPaletteWidth; ++x)
            picture.setPixelColor(x, y,
                                  QColor::fromHslF(double(x) / kPaletteWidth, 1.0, lightness));
        // The cast truncates, so row 64 gives int(255 × 0.496) = 126.
        const int grey = int(255 * lightness);
        for (int x = kPaletteWidth; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(grey, grey, grey));
    }
    return picture;
}

// Order matters: BuildUseControl treats indexes 3 and up as kinds that need a name, and index 3 as
// the channel kind.
const struct {
    ThemeUseKind kind;
    const char* caption;
} kUseKinds[] = {
    {ThemeUseKind::ChannelDefault, "Channel Default"},
    {ThemeUseKind::PrivateDefault, "Private Default"},
    {ThemeUseKind::DccDefault, "DCC Default"},
    {ThemeUseKind::Channel, "Channel"},
    {ThemeUseKind::Private, "Private"},
    {ThemeUseKind::Dcc, "DCC"},
};

// This is a list entry, not a file name; StoreText turns it into "no picture".
const QString kNoPicture = QStringLiteral("(no picture)");

} // namespace

ColourPalette::ColourPalette(QWidget* parent) : QWidget(parent), picture_(PalettePicture()) {
    // The widget is fixed to the image's size, so each widget point Take receives maps one-to-one
    // onto a picture pixel.
    setFixedSize(picture_.size());
    setCursor(Qt::CrossCursor);
}

void ColourPalette::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, picture_);
}

void ColourPalette::Take(QPoint point) {
    // A drag may leave the widget; points outside the image are ignored, not clamped to the edge.
    if (!picture_.rect().contains(point))
        return;
    const QColor colour = picture_.pixelColor(point);
    emit ColourTaken(Rgb(colour.red(), colour.green(), colour.blue()));
}

void ColourPalette::mousePressEvent(QMouseEvent* event) {
    Guarded([&] {
        if (event->button() != Qt::LeftButton)
            return;
        // Only a left press starts a drag; without one, mouse moves take nothing.
        dragging_ = true;
        Take(event->position().toPoint());
    });
}

void ColourPalette::mouseMoveEvent(QMouseEvent* event) {
    Guarded([&] {
        if (dragging_)
            Take(event->position().toPoint());
    });
}

void ColourPalette::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

ThemesPage::ThemesPage(Links links, QWidget* parent)
    : QWidget(parent), links_(std::move(links)), theme_(ChatTheme::NewTheme1()),
      previewText_(theme_) {
    setObjectName(QStringLiteral("themespage"));
    auto* outer = new QVBoxLayout(this);

    auto* toolBar = new QToolBar(this);
    // Each plain toolbar action calls a member function through the pointer given here.
    const auto action = [&](const QString& text, void (ThemesPage::*slot)()) {
        toolBar->addAction(text, this, [this, slot] { Guarded([&] { (this->*slot)(); }); });
    };
    action(QStringLiteral("New"), &ThemesPage::NewTheme);
    action(QStringLiteral("Open..."), &ThemesPage::OpenTheme);
    action(QStringLiteral("Save"), &ThemesPage::Save);
    // Save As opens a non-blocking dialog, and only the chosen file name reaches SaveAs. A theme
    // therefore lands in the themes folder even when the user browsed elsewhere.
    toolBar->addAction(QStringLiteral("Save As..."), this, [this] {
        Guarded([this] {
            auto* dialog = new QFileDialog(this, QStringLiteral("Save Theme"), links_.themesFolder,
                                           QStringLiteral("NorvuIRC Theme Files (*.nth *.NTH)"));
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setDefaultSuffix(QStringLiteral("nth"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
                Guarded([&] { SaveAs(QFileInfo(path).fileName()); });
            });
            dialog->open();
        });
    });
    action(QStringLiteral("Delete"), &ThemesPage::DeleteTheme);
    caption_ = new QLabel(this);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    toolBar->addSeparator();
    toolBar->addWidget(caption_);
    outer->addWidget(toolBar);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // The preview: a chat view with its nick list and entry.
    auto* previewBox = new QWidget(this);
    auto* previewLayout = new QGridLayout(previewBox);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(1);
    preview_ = new Tchattext(previewText_, previewBox);
    preview_->setMinimumSize(300, 220);
    // Every clear of the preview text, including Store's, brings the sample lines back.
    preview_->SetClearHook([this] { FillPreviewText(); });
    // Colour picks in the preview share the palette's path; TakeColour drops them unless a colour
    // property is being edited.
    preview_->SetColourPickHook([this](qint32 colour) { TakeColour(colour); });
    previewNicks_ = new Tnicklistbox(
        previewNickList_, [] { return QByteArray("Kit"); }, previewBox);
    previewNicks_->setFixedWidth(90);
    previewEntry_ = new Ttextentry(kChannelKind, previewBox);
    previewEntry_->setFixedHeight(22);
    previewLayout->addWidget(preview_, 0, 0);
    previewLayout->addWidget(previewNicks_, 0, 1, 2, 1);
    previewLayout->addWidget(previewEntry_, 1, 0);
    body->addWidget(previewBox, 3);
    // The first byte of each preview nick is passed apart from the rest of it.
    for (const QByteArray& item : ThemePreviewNicks())
        previewNickList_.Add(item.at(0), item.mid(1));

    // The editing side: the property list, its control and its help.
    auto* side = new QVBoxLayout;
    body->addLayout(side, 2);
    properties_ = new QComboBox(this);
    properties_->setMaxVisibleItems(20);
    for (const ThemeProperty& property : ThemeProperties())
        properties_->addItem(QLatin1String(property.caption));
    side->addWidget(properties_);
    controls_ = new QStackedWidget(this);
    side->addWidget(controls_);
    help_ = new QLabel(this);
    help_->setWordWrap(true);
    help_->setTextFormat(Qt::PlainText);
    help_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    side->addWidget(help_, 1);

    useControl_ = BuildUseControl();
    textEdit_ = new QLineEdit(this);
    // editingFinished stores the text on Enter or loss of focus, not on every keystroke.
    connect(textEdit_, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { StoreText(textEdit_->text()); }); });
    colourControl_ = BuildColourControl();
    switchControl_ = BuildSwitchControl();
    fontList_ = new QListWidget(this);
    connect(fontList_, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { Guarded([&] { StoreText(text); }); });
    sizeSlider_ = new QSlider(Qt::Horizontal, this);
    sizeSlider_->setRange(kEditorMinFontSize, kEditorMaxFontSize);
    marginSlider_ = new QSlider(Qt::Horizontal, this);
    marginSlider_->setRange(0, 1000);
    // Both sliders share StoreNumber, which tells them apart through property_.
    for (QSlider* slider : {sizeSlider_, marginSlider_})
        connect(slider, &QSlider::valueChanged, this,
                [this](int value) { Guarded([&] { StoreNumber(value); }); });
    pictureList_ = new QListWidget(this);
    connect(pictureList_, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { Guarded([&] { StoreText(text); }); });
    // Stack order does not matter, because ChooseProperty picks controls by pointer.
    for (QWidget* control :
         {useControl_, static_cast<QWidget*>(textEdit_), colourControl_, switchControl_,
          static_cast<QWidget*>(fontList_), static_cast<QWidget*>(sizeSlider_),
          static_cast<QWidget*>(marginSlider_), static_cast<QWidget*>(pictureList_)})
        controls_->addWidget(control);
    connect(properties_, &QComboBox::currentTextChanged, this,
            [this](const QString& caption) { Guarded([&] { ChooseProperty(caption); }); });

    chatsFollow_ = new QTimer(this);
    chatsFollow_->setSingleShot(true);
    chatsFollow_->setInterval(kChatsFollowMs);
    connect(chatsFollow_, &QTimer::timeout, this, [this] {
        Guarded([this] {
            // Edits to the built-in theme stay in the preview; chats follow only a named theme.
            if (!IsBuiltInTheme(theme_.name))
                links_.chats.ApplyThemeToChats(theme_);
        });
    });

    // The theme last shown, when its file is still there.
    const QString recent = links_.display.recentTheme;
    // An empty FindThemeFile result means the remembered file is gone, and the built-in theme
    // shows instead.
    ShowThemePreview(FindThemeFile(links_.themesFolder, recent).isEmpty()
                         ? QString::fromLatin1(kBuiltInThemeName)
                         : recent);
    // The property combo was filled before its currentTextChanged connection, so it has not fired
    // yet. This call shows the first property's control and value.
    ChooseProperty(properties_->currentText());
}

ThemesPage::~ThemesPage() = default;

QWidget* ThemesPage::BuildUseControl() {
    auto* box = new QWidget(this);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    useKind_ = new QComboBox(box);
    for (const auto& kind : kUseKinds)
        useKind_->addItem(QLatin1String(kind.caption));
    useNameLabel_ = new QLabel(box);
    useName_ = new QLineEdit(box);
    auto* add = new QPushButton(QStringLiteral("Add"), box);
    auto* remove = new QPushButton(QStringLiteral("Remove"), box);
    useList_ = new QListWidget(box);
    layout->addWidget(useKind_, 0, 0, 1, 2);
    layout->addWidget(useNameLabel_, 1, 0, 1, 2);
    layout->addWidget(useName_, 2, 0, 1, 2);
    layout->addWidget(add, 3, 0);
    layout->addWidget(remove, 3, 1);
    layout->addWidget(useList_, 4, 0, 1, 2);
    const auto named = [this] {
        const int row = useKind_->currentIndex();
        // Rows 3 to 5 are Channel, Private and DCC, the kinds tied to a name; row 3 asks for a
        // channel and the other two for a nickname.
        const bool isNamed = row >= 3;
        useNameLabel_->setText(row == 3 ? QStringLiteral("Chan. Name (ex. #Norvu)")
                                        : QStringLiteral("User Nickname"));
        useNameLabel_->setVisible(isNamed);
        useName_->setVisible(isNamed);
    };
    connect(useKind_, &QComboBox::currentIndexChanged, this, [named] { Guarded(named); });
    // Running it once puts the label and field in step with the first kind before any change.
    named();
    connect(add, &QPushButton::clicked, this, [this] { Guarded([this] { AddUse(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { Guarded([this] { RemoveUse(); }); });
    return box;
}

QWidget* ThemesPage::BuildColourControl() {
    auto* box = new QWidget(this);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    palette_ = new ColourPalette(box);
    swatch_ = new QLabel(box);
    swatch_->setFixedSize(40, 24);
    swatch_->setAutoFillBackground(true);
    swatch_->setFrameShape(QFrame::Box);
    auto* mix = new QPushButton(QStringLiteral("Mix"), box);
    layout->addWidget(palette_, 0, 0, 2, 1);
    layout->addWidget(swatch_, 0, 1);
    layout->addWidget(mix, 1, 1);
    connect(palette_, &ColourPalette::ColourTaken, this,
            [this](qint32 colour) { Guarded([&] { TakeColour(colour); }); });
    connect(mix, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The non-blocking dialog starts at the edited property's colour; a chosen colour goes
            // through TakeColour like a palette pick.
            auto* dialog = new QColorDialog(ToQColor(ThemeNumber(theme_, *property_)), this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& colour) {
                Guarded([&] { TakeColour(Rgb(colour.red(), colour.green(), colour.blue())); });
            });
            dialog->open();
        });
    });
    return box;
}

QWidget* ThemesPage::BuildSwitchControl() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    yes_ = new QRadioButton(QStringLiteral("Yes"), box);
    no_ = new QRadioButton(QStringLiteral("No"), box);
    layout->addWidget(yes_);
    layout->addWidget(no_);
    layout->addStretch(1);
    // Only yes_ is connected: the two radio buttons share a parent and so are exclusive, which
    // means a click on either one toggles yes_.
    connect(yes_, &QRadioButton::toggled, this,
            [this](bool on) { Guarded([&] { StoreNumber(on ? 1 : 0); }); });
    return box;
}

QString ThemesPage::Caption() const {
    return QStringLiteral("Theme: ") + theme_.name;
}

void ThemesPage::FillPreviewText() {
    for (const PreviewLine& line : ThemePreviewLines())
        previewText_.addline(line.origin, line.text);
}

void ThemesPage::ShowThemePreview(const QString& name) {
    theme_ = *links_.cache.Theme(name);
    // recentTheme is updated only when the loaded theme carries the requested name, compared
    // without case, and never for the built-in theme.
    if (!IsBuiltInTheme(name) && theme_.name.compare(name, Qt::CaseInsensitive) == 0)
        links_.display.recentTheme = name.toLower();
    caption_->setText(Caption());
    Store();
    chatsFollow_->stop(); // showing a theme changes no chat
    FillUseList();
    // Skipped while no property is chosen; in the constructor, ChooseProperty shows the value
    // right after.
    if (property_)
        ShowControlValue();
}

// Every change ends here: the preview widgets take theme_, and the timer restarts, so chats follow
// once edits pause for kChatsFollowMs.
void ThemesPage::Store() {
    previewText_.ApplyTheme(theme_);
    previewText_.clear(); // the clear hook refills it in the new styles
    previewNicks_->ApplyTheme(theme_);
    previewEntry_->ApplyTheme(theme_);
    // The entry text is reset each time, so anything typed into the preview entry does not last.
    previewEntry_->setText(QLatin1String(kThemePreviewEntryText));
    chatsFollow_->start();
}

void ThemesPage::ChooseProperty(const QString& caption) {
    // A caption missing from the property table is ignored, and the previous property and control
    // stay.
    const ThemeProperty* property = FindThemeProperty(caption);
    if (!property)
        return;
    property_ = property;
    help_->setText(ThemePropertyHelp(*property));
    switch (property->kind) {
    case ThemePropertyKind::Use:
        controls_->setCurrentWidget(useControl_);
        break;
    case ThemePropertyKind::Text:
        controls_->setCurrentWidget(textEdit_);
        break;
    case ThemePropertyKind::Colour:
        controls_->setCurrentWidget(colourControl_);
        break;
    case ThemePropertyKind::Switch:
        controls_->setCurrentWidget(switchControl_);
        break;
    case ThemePropertyKind::Font:
        controls_->setCurrentWidget(fontList_);
        break;
    case ThemePropertyKind::Size:
        controls_->setCurrentWidget(sizeSlider_);
        break;
    case ThemePropertyKind::Margin:
        controls_->setCurrentWidget(marginSlider_);
        break;
    case ThemePropertyKind::Picture:
        controls_->setCurrentWidget(pictureList_);
        break;
    }
    ShowControlValue();
}

void ThemesPage::ShowControlValue() {
    // Filling the controls fires their change signals; showing_ stops those signals from writing
    // the shown value back into theme_.
    showing_ = true;
    const ThemeProperty& property = *property_;
    switch (property.kind) {
    case ThemePropertyKind::Use:
        FillUseList();
        break;
    case ThemePropertyKind::Text:
        textEdit_->setText(ThemeText(theme_, property));
        break;
    case ThemePropertyKind::Colour: {
        QPalette palette = swatch_->palette();
        palette.setColor(QPalette::Window, ToQColor(ThemeNumber(theme_, property)));
        swatch_->setPalette(palette);
        break;
    }
    case ThemePropertyKind::Switch:
        (ThemeNumber(theme_, property) ? yes_ : no_)->setChecked(true);
        break;
    case ThemePropertyKind::Font: {
        fontList_->clear();
        // The text entry font property lists only TextEntryFonts; every other font property lists
        // all installed families.
        const bool entry = qstrcmp(property.fileKey, "textentryfont") == 0;
        fontList_->addItems(entry ? TextEntryFonts() : QFontDatabase::families());
        // MatchFixedString ignores case, so a stored name in other letter case still selects its
        // family; with no match this code selects nothing.
        const auto found = fontList_->findItems(ThemeText(theme_, property), Qt::MatchFixedString);
        if (!found.isEmpty())
            fontList_->setCurrentItem(found.first());
        break;
    }
    case ThemePropertyKind::Size:
        // setValue clamps to the slider's range, and showing_ keeps that clamped value out of
        // theme_.
        sizeSlider_->setValue(ThemeNumber(theme_, property));
        break;
    case ThemePropertyKind::Margin:
        marginSlider_->setValue(ThemeNumber(theme_, property));
        break;
    case ThemePropertyKind::Picture:
        FillPictureList();
        break;
    }
    showing_ = false;
}

void ThemesPage::FillPictureList() {
    pictureList_->clear();
    pictureList_->addItem(kNoPicture);
    // After the no-picture entry come the themes folder's image files, sorted by name without
    // regard to case.
    pictureList_->addItems(QDir(links_.themesFolder)
                               .entryList({"*.bmp", "*.png", "*.jpg", "*.jpeg", "*.gif"},
                                          QDir::Files, QDir::Name | QDir::IgnoreCase));
    // With tiling off, or a tile name no longer in the folder, the no-picture entry is selected.
    const QString current = theme_.tileOn ? theme_.tileName : kNoPicture;
    const auto found = pictureList_->findItems(current, Qt::MatchFixedString);
    pictureList_->setCurrentItem(found.isEmpty() ? pictureList_->item(0) : found.first());
}

void ThemesPage::FillUseList() {
    useList_->clear();
    for (const ThemeUse& use : ThemeUsesOf(links_.display.themeUses, theme_.name))
        useList_->addItem(use.Caption());
}

void ThemesPage::TakeColour(qint32 colour) {
    if (!property_ || property_->kind != ThemePropertyKind::Colour)
        return;
    // Only the low 24 bits of the colour are stored.
    SetThemeNumber(theme_, *property_, colour & 0xFFFFFF);
    // The swatch is refreshed first, then Store restyles the preview.
    ShowControlValue();
    Store();
}

void ThemesPage::StoreNumber(qint32 value) {
    // Returning while controls are being filled means that showing a value never counts as an
    // edit.
    if (showing_ || !property_)
        return;
    // Each text edge is kept at least one unit inside its opposite, e.g. with marginRight at 400,
    // textscalex1 dragged to 450 is stored as 399. Any other margin key is treated as the bottom
    // edge.
    if (property_->kind == ThemePropertyKind::Margin) {
        // A text edge never passes the opposite one.
        const QLatin1String key(property_->fileKey);
        if (key == QLatin1String("textscalex1"))
            value = std::min(value, theme_.marginRight - 1);
        else if (key == QLatin1String("textscalex2"))
            value = std::max(value, theme_.marginLeft + 1);
        else if (key == QLatin1String("textscaley1"))
            value = std::min(value, theme_.marginBottom - 1);
        else
            value = std::max(value, theme_.marginTop + 1);
    }
    SetThemeNumber(theme_, *property_, value);
    Store();
}

void ThemesPage::StoreText(const QString& text) {
    if (showing_ || !property_)
        return;
    // A picture choice sets three fields together: tiling on, the bare file name and the decoded
    // image. The no-picture entry, or a name FindThemePicture cannot resolve, clears all three.
    if (property_->kind == ThemePropertyKind::Picture) {
        const QString path =
            text == kNoPicture ? QString() : FindThemePicture(links_.themesFolder, text);
        theme_.tileOn = !path.isEmpty();
        theme_.tileName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
        theme_.picture = path.isEmpty() ? QImage() : QImageReader(path).read();
    } else {
        SetThemeText(theme_, *property_, text);
    }
    Store();
}

void ThemesPage::AddUse() {
    // std::max keeps an index of -1 from reading before the table.
    const ThemeUseKind kind = kUseKinds[std::max(0, useKind_->currentIndex())].kind;
    // The name field is cleared only when AssignThemeUse accepts the use, so a rejected name stays
    // for correction.
    if (AssignThemeUse(links_.display.themeUses, theme_.name, {kind, useName_->text().trimmed()}))
        useName_->clear();
    FillUseList();
}

void ThemesPage::RemoveUse() {
    const QListWidgetItem* item = useList_->currentItem();
    if (!item)
        return;
    // Uses are matched by caption against the selected row, so every use of this theme with that
    // caption is removed.
    for (const ThemeUse& use : ThemeUsesOf(links_.display.themeUses, theme_.name)) {
        if (use.Caption() == item->text())
            RemoveThemeUse(links_.display.themeUses, theme_.name, use);
    }
    FillUseList();
}

bool ThemesPage::SaveAs(const QString& name) {
    QString error;
    // The page adopts the name from ThemeNameToSave, while SaveTheme receives name as given.
    const QString bare = ThemeNameToSave(name);
    if (!SaveTheme(links_.themesFolder, name, theme_, &error)) {
        // A failed save shows the error as an Ok-only warning and leaves theme_, its name and the
        // cache as they were.
        links_.asker.Ask({error, Question::Buttons::Ok, true}, {});
        return false;
    }
    // Uses follow a theme under its new name only through the user; the chats of this name
    // now read the saved file.
    links_.cache.Clear();
    theme_.name = bare;
    links_.display.recentTheme = bare.toLower();
    caption_->setText(Caption());
    FillUseList();
    // Chats take the saved theme at once rather than after the timer.
    links_.chats.ApplyThemeToChats(theme_);
    return true;
}

void ThemesPage::Save() {
    // The built-in theme has no file of its own, so Save only points the user to Save As.
    if (!IsBuiltInTheme(theme_.name)) {
        SaveAs(theme_.name);
        return;
    }
    links_.asker.Ask({QStringLiteral("Use \"Save As...\" to give the new theme a name."),
                      Question::Buttons::Ok, false},
                     {});
}

void ThemesPage::NewTheme() {
    links_.asker.Ask({QStringLiteral("Create a New Theme?"), Question::Buttons::YesNo, false},
                     [this](AnswerKind answer) {
                         if (answer == AnswerKind::Yes)
                             ShowThemePreview(QString::fromLatin1(kBuiltInThemeName));
                     });
}

void ThemesPage::OpenTheme() {
    auto* dialog = new QFileDialog(this, QStringLiteral("Open Theme"), links_.themesFolder,
                                   QStringLiteral("NorvuIRC Theme Files (*.nth *.NTH)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        // Only the file's base name is used; the theme is then loaded by that name through the
        // cache.
        Guarded([&] { ShowThemePreview(QFileInfo(path).completeBaseName()); });
    });
    dialog->open();
}

void ThemesPage::DeleteTheme() {
    // Deleting the built-in theme does nothing.
    if (IsBuiltInTheme(theme_.name))
        return;
    // Name, file and picture are captured now, so later changes to theme_ cannot change what gets
    // deleted.
    const QString name = theme_.name;
    const QString file = QFileInfo(FindThemeFile(links_.themesFolder, name)).fileName();
    const QString picture = theme_.tileName;
    // The answers arrive after the questions close, when the page may already be gone; the
    // QPointer lets each callback check.
    QPointer<ThemesPage> self(this);
    links_.asker.Ask(
        {QStringLiteral("Are you sure you want to DELETE this theme?"), Question::Buttons::YesNo,
         true},
        [self, name, file, picture](AnswerKind answer) {
            // Nothing happens unless the page still exists, the user chose Yes and the file was
            // deleted.
            if (!self || answer != AnswerKind::Yes ||
                !DeleteThemeFile(self->links_.themesFolder, name))
                return;
            // Clearing the cache stops the deleted theme from being served from memory.
            self->links_.cache.Clear();
            const auto done = [self] {
                if (self)
                    self->links_.asker.Ask({QStringLiteral("Theme Deleted")}, {});
            };
            // A theme without a tile picture skips the second question.
            if (picture.isEmpty()) {
                done();
                return;
            }
            self->links_.asker.Ask(
                {QStringLiteral("You have just deleted the %1 file for this theme.  Do you want "
                                "to delete it's Background Picture (%2) too?")
                     .arg(file, picture),
                 Question::Buttons::YesNo, true},
                [self, picture, done](AnswerKind again) {
                    if (self && again == AnswerKind::Yes)
                        DeleteThemePicture(self->links_.themesFolder, picture);
                    // The "Theme Deleted" message comes whichever answer the second question gets.
                    done();
                });
        });
}

} // namespace norvu
