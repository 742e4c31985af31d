/*
 * Shows a channel's NickList in a QListView. NickListModel passes the list's begin and end calls
 * on as Qt row insert, remove and reset notifications, and serves each row's raw item bytes and
 * its display text. Each item's first byte is a rank, looked up in a small table that gives the
 * prefix mark and two ChatTheme colour members. NickRowDelegate paints rows from that table, with
 * the user's own nick in its own text colour and selected rows in the selection colours.
 * ApplyTheme sets the font and row height that the delegate's size hint reads, so the constructor
 * runs it with a default theme before any paint.
 */
#include "chat/widgets/tnicklistbox.h"

#include "base/case_folding.h"
#include "base/protocol_text.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace norvu {

namespace {

// Ties a rank byte to its prefix mark and to pointers to the background and text colour members of
// ChatTheme, so one lookup picks both colours from whichever theme is current.
struct RankLook {
    char rank;
    const char* mark;
    qint32 ChatTheme::*back;
    qint32 ChatTheme::*text;
};

constexpr RankLook kRankLooks[] = {
    {NickList::kOp, "@", &ChatTheme::nickListOpBackColour, &ChatTheme::nickListOpTextColour},
    {NickList::kVoice, "+", &ChatTheme::nickListVoiceBackColour,
     &ChatTheme::nickListVoiceTextColour},
    {NickList::kMember, "", &ChatTheme::nickListSlimeBackColour,
     &ChatTheme::nickListSlimeTextColour},
};

// A linear scan of the three entries; any byte not in the table gives nullptr, which callers treat
// as a row to leave blank.
const RankLook* LookOf(char rank) {
    for (const RankLook& look : kRankLooks) {
        if (look.rank == rank)
            return &look;
    }
    return nullptr;
}

class NickRowDelegate : public QStyledItemDelegate {
public:
    explicit NickRowDelegate(Tnicklistbox& box) : QStyledItemDelegate(&box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const NickList& list = box_.Model().List();
        // A row past the end of the list (the list shrank before this repaint) is not drawn.
        if (index.row() >= list.Count())
            return;
        const QByteArray& item = list.Item(index.row());
        // The first byte is the rank and the nick follows it; an unknown rank leaves the row
        // unpainted.
        const RankLook* look = LookOf(item.at(0));
        if (!look)
            return;
        const ChatTheme& theme = box_.Theme();
        const bool selected = option.state & QStyle::State_Selected;
        qint32 back = theme.*(look->back);
        qint32 text = theme.*(look->text);
        // The own nick is compared without the rank byte and ignoring case: "@Bob" with own nick
        // "bob" takes the "me" text colour but keeps the operator background.
        if (SameIgnoringCase(item.mid(1), box_.OwnNick()))
            text = theme.nickListMeTextColour;
        // Selection is applied last, so it overrides both rank colours and the own-nick text
        // colour.
        if (selected) {
            back = theme.nickListSelectBackColour;
            text = theme.nickListSelectTextColour;
        }
        painter->fillRect(option.rect, ToQColor(back));
        painter->setPen(ToQColor(text));
        painter->setFont(box_.font());
        const QFontMetrics metrics(box_.font());
        // Text starts 3 px from the left with its baseline 2 px plus the ascent below the row top,
        // which fits inside RowHeight (font height + 3).
        painter->drawText(option.rect.left() + 3, option.rect.top() + 2 + metrics.ascent(),
                          Tnicklistbox::RowText(item));
    }

    // Every row is the viewport's width by RowHeight whatever the index, which matches
    // setUniformItemSizes in the view.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {box_.viewport()->width(), box_.RowHeight()};
    }

private:
    Tnicklistbox& box_;
};

} // namespace

NickListModel::NickListModel(NickList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {
    // Registers as the list's observer so that its Begin/End calls reach beginInsertRows,
    // endRemoveRows and the rest.
    list_.SetObserver(this);
}

NickListModel::~NickListModel() {
    // Unregisters so that the list no longer calls into a destroyed model.
    list_.SetObserver(nullptr);
}

int NickListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : list_.Count();
}

QVariant NickListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.Count())
        return {};
    if (role == Qt::DisplayRole)
        return Tnicklistbox::RowText(list_.Item(index.row()));
    if (role == Qt::UserRole)
        return list_.Item(index.row());
    return {};
}

// For example "+alice" gives "+" followed by the decoded "alice"; an empty item or an unknown rank
// gives an empty string.
QString Tnicklistbox::RowText(const QByteArray& item) {
    const RankLook* look = item.isEmpty() ? nullptr : LookOf(item.at(0));
    if (!look)
        return {};
    return QString::fromLatin1(look->mark) + DecodeProtocolText(item.mid(1));
}

Tnicklistbox::Tnicklistbox(NickList& list, std::function<QByteArray()> ownNick, QWidget* parent)
    : QListView(parent), model_(new NickListModel(list, this)), ownNick_(std::move(ownNick)) {
    setObjectName(QStringLiteral("nicklist"));
    setModel(model_);
    setItemDelegate(new NickRowDelegate(*this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true); // ten thousand rows lay out without measuring each
    // Batched layout works in 500-row steps, so a long list is laid out piece by piece rather than
    // in a single pass.
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    ApplyTheme(ChatTheme::NewTheme1());
}

void Tnicklistbox::ApplyTheme(const ChatTheme& theme) {
    theme_ = theme;
    QFont font(theme.nickListFont);
    // The size is clamped to at least 1 point, because setPointSize needs a positive value.
    font.setPointSize(std::max(1, theme.nickListFontSize));
    setFont(font);
    // A font 13 px high gives 16-px rows; the delegate's size hint reads this value.
    rowHeight_ = QFontMetrics(font).height() + 3;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, ToQColor(theme.nickListBackColour));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    // Lays the rows out again, since the uniform row height may have changed.
    doItemsLayout();
    viewport()->update();
}

QList<QByteArray> Tnicklistbox::SelectedNicks() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // selectedIndexes comes in selection order, so the rows are sorted first to give the nicks in
    // list order.
    std::sort(rows.begin(), rows.end());
    QList<QByteArray> nicks;
    for (int row : rows)
        nicks.append(model_->List().Nick(row));
    return nicks;
}

} // namespace norvu
