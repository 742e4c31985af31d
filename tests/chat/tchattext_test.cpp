// The chat view as the user meets it, offscreen: following, scrolling, selection and the
// clipboard, links under the pointer and their clicks, the clear corner, coalesced paints.
#include "chat/widgets/tchattext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace norvu {
namespace {

class TchattextTest : public testing::Test {
protected:
    void SetUp() override {
        view.resize(500, 200);
        view.show();
        // The window must be shown and exposed before any test runs, because word rectangles,
        // scroll bar visibility and synthesized mouse events all depend on real geometry; an
        // ASSERT here ends the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // A sentinel: a test that expects nothing to be copied checks that the clipboard still
        // holds exactly this text.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }

    // Linear scan from `from` for a word whose text matches exactly. Words keep their trailing
    // space, so callers pass "beta " rather than "beta". On no match it records a failure and
    // returns -1, but the test keeps running.
    int Find(const QString& text, int from = 0) {
        for (int i = from; i < view.Model().WordCount(); ++i) {
            if (view.Model().WordText(i) == text)
                return i;
        }
        ADD_FAILURE() << "no word " << text.toStdString();
        return -1;
    }

    // A point inside a word, `units` characters in from its left edge.
    QPoint At(int word, int units) {
        // Example: At(beta, 2) lands just after "be" in "beta ", so a drag starting there copies
        // from "ta". The y is the word's vertical centre, so the point stays inside the word's
        // row.
        const QRect rect = view.Model().WordRect(word);
        return QPoint(rect.x() + view.Model().PrefixWidth(word, units), rect.center().y());
    }

    QPoint Middle(int word) { return view.Model().WordRect(word).center(); }

    // Qt drops a move to where the pointer already is: come from elsewhere.
    void Hover(QPoint point) {
        // The bottom-right corner is used as the "elsewhere". No word in these tests reaches it,
        // so the first move never lands on a link.
        QTest::mouseMove(&view, QPoint(view.width() - 1, view.height() - 1));
        QTest::mouseMove(&view, point);
    }

    // Members are built in declaration order and destroyed in reverse. So `text` exists before
    // `view` binds to it, and it is destroyed only after `view`.
    ChatTextModel text;
    Tchattext view{text};
};

// Scrolling away from the bottom turns Follow off, so new lines leave TopRow and the bar where the
// user put them. Returning the bar to its maximum turns Follow back on, and the newest word is
// drawn again.
TEST_F(TchattextTest, FollowStopsWhileScrolledUpAndResumesAtTheBottom) {
    for (int i = 0; i < 60; ++i)
        view.addline(0, QStringLiteral("line %1").arg(i));
    // Repaints are coalesced, as the burst test shows, so flushing here brings the layout and
    // scroll bar up to date before they are checked.
    view.FlushPendingRepaint();
    QScrollBar* bar = view.ScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(5);
    EXPECT_FALSE(view.Model().Follow());
    view.addline(0, QStringLiteral("while scrolled up"));
    view.FlushPendingRepaint();
    EXPECT_EQ(view.Model().TopRow(), 5);
    EXPECT_EQ(bar->value(), 5);

    bar->setValue(bar->maximum());
    EXPECT_TRUE(view.Model().Follow());
    view.addline(0, QStringLiteral("newest"));
    view.FlushPendingRepaint();
    EXPECT_EQ(view.Model().LastDrawnWord(), view.Model().WordCount() - 1);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// With one line there is nothing to scroll and the bar stays hidden. Once 41 lines overflow the
// 200-pixel view, the bar appears, 16 pixels wide, against the right edge.
TEST_F(TchattextTest, ScrollBarOnlyWhenNeeded) {
    view.addline(0, QStringLiteral("one line"));
    view.FlushPendingRepaint();
    EXPECT_FALSE(view.ScrollBar()->isVisible());
    for (int i = 0; i < 40; ++i)
        view.addline(0, QStringLiteral("more"));
    view.FlushPendingRepaint();
    EXPECT_TRUE(view.ScrollBar()->isVisible());
    EXPECT_EQ(view.ScrollBar()->width(), 16);
    EXPECT_EQ(view.ScrollBar()->x(), view.width() - 16);
}

// The press falls 2 characters into "beta " and the release 1 character into "eta ". Copied text
// therefore runs from "ta" to "e", and each line break between the words becomes "\n". Copying
// happens on release, and also into the selection clipboard on platforms that have one.
TEST_F(TchattextTest, DragAcrossLinesCopiesWithLineFeeds) {
    view.addline(1, QStringLiteral("alpha beta gamma"));
    view.addline(1, QStringLiteral("delta epsilon"));
    view.addline(1, QStringLiteral("zeta eta theta"));
    view.FlushPendingRepaint();
    const int beta = Find(QStringLiteral("beta "));
    const int eta = Find(QStringLiteral("eta "));
    QTest::mousePress(&view, Qt::LeftButton, {}, At(beta, 2));
    EXPECT_TRUE(view.Selecting());
    QTest::mouseMove(&view, At(eta, 1));
    EXPECT_EQ(view.Selection().endWord, eta);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, At(eta, 1));
    EXPECT_FALSE(view.Selecting());
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("ta gamma\ndelta epsilon\nzeta e"));
    if (QGuiApplication::clipboard()->supportsSelection()) {
        EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection),
                  QStringLiteral("ta gamma\ndelta epsilon\nzeta e"));
    }
}

// Pressing inside "epsilon" and dragging up to a word on an earlier line leaves endWord on
// epsilon. The copied text is only what follows the press point in that word: 3 characters in
// gives "ilon".
TEST_F(TchattextTest, DragUpwardKeepsTheStartWordFromThePressPoint) {
    view.addline(1, QStringLiteral("alpha beta gamma"));
    view.addline(1, QStringLiteral("delta epsilon"));
    view.FlushPendingRepaint();
    const int epsilon = Find(QStringLiteral("epsilon"));
    QTest::mousePress(&view, Qt::LeftButton, {}, At(epsilon, 3));
    QTest::mouseMove(&view, Middle(Find(QStringLiteral("beta "))));
    EXPECT_EQ(view.Selection().endWord, epsilon);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, Middle(Find(QStringLiteral("beta "))));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ilon"));
}

// A press and release at the same point makes no selection, so the clipboard keeps the sentinel.
TEST_F(TchattextTest, ClickWithoutDragLeavesTheClipboardAlone) {
    view.addline(1, QStringLiteral("alpha beta"));
    view.FlushPendingRepaint();
    const QPoint point = At(Find(QStringLiteral("beta")), 2);
    QTest::mouseClick(&view, Qt::LeftButton, {}, point);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
}

// Collects the arguments of every link callback, one list per kind of action, in call order.
struct Clicks {
    QList<QByteArray> joined, privateChats, dccQuestions, soundNicks;
    QStringList soundFiles, web;
};

// Every lambda captures `clicks` by reference, so the lists the test inspects are the caller's
// own. ownNick answers "Me", which the test at the nick clicks matches against "<me>" regardless
// of case.
ChatLinkActions Record(Clicks& clicks) {
    ChatLinkActions actions;
    actions.joinChannel = [&](const QByteArray& c) { clicks.joined << c; };
    actions.requestPrivateChat = [&](const QByteArray& n) { clicks.privateChats << n; };
    actions.askDccChat = [&](const QByteArray& n) { clicks.dccQuestions << n; };
    actions.requestSound = [&](const QByteArray& n, const QString& f) {
        clicks.soundNicks << n;
        clicks.soundFiles << f;
    };
    actions.openWebLink = [&](const QString& a) { clicks.web << a; };
    actions.ownNick = [] { return QByteArray("Me"); };
    return actions;
}

TEST_F(TchattextTest, LinksAreFoundHighlightedAndActedOn) {
    Clicks clicks;
    view.SetLinkActions(Record(clicks));
    // The web token carries enclosing parentheses and a trailing full stop. The highlighted token
    // keeps them all, while the address handed to openWebLink drops the outer pair and the stop
    // but keeps the balanced "(b)" inside.
    view.addline(1, QStringLiteral("see (www.Example.com/wiki/A_(b)). now"));
    view.addline(1, QStringLiteral("<bob> join @#norvu please"));
    view.addline(1, QStringLiteral("<carol> play !carol Song.WAV"));
    view.addline(1, QStringLiteral("<dave> hi"));
    view.addline(1, QStringLiteral("<me> hi"));
    view.FlushPendingRepaint();

    // The web token may be cut into several words; pointing at any of them finds it all.
    const int web = Find(QStringLiteral("see ")) + 1;
    Hover(Middle(web));
    ChatLink link = view.HighlightedLink();
    EXPECT_EQ(link.kind, LinkKind::Web);
    EXPECT_EQ(link.token, QStringLiteral("(www.Example.com/wiki/A_(b))."));
    EXPECT_EQ(link.firstWord, web);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&view, Qt::LeftButton, {}, Middle(web));
    EXPECT_EQ(clicks.web, QStringList{QStringLiteral("www.Example.com/wiki/A_(b)")});

    // The word "@#norvu " is recognised as a channel; the join receives "#norvu" without the "@"
    // or the trailing space.
    const int channel = Find(QStringLiteral("@#norvu "));
    Hover(Middle(channel));
    EXPECT_EQ(view.HighlightedLink().kind, LinkKind::Channel);
    QTest::mouseClick(&view, Qt::LeftButton, {}, Middle(channel));
    EXPECT_EQ(clicks.joined, QList<QByteArray>{"#norvu"});

    // The file name reaches requestSound with its case as written, together with the nick "carol".
    const int wav = Find(QStringLiteral("Song.WAV"));
    Hover(Middle(wav));
    EXPECT_EQ(view.HighlightedLink().kind, LinkKind::Wav);
    QTest::mouseClick(&view, Qt::LeftButton, {}, Middle(wav));
    EXPECT_EQ(clicks.soundNicks, QList<QByteArray>{"carol"});
    EXPECT_EQ(clicks.soundFiles, QStringList{QStringLiteral("Song.WAV")});

    // On a nick, a left click asks for a private chat and a middle click asks the DCC question.
    // Each action is recorded once.
    const int dave = Find(QStringLiteral("<dave> "));
    Hover(Middle(dave));
    EXPECT_EQ(view.HighlightedLink().kind, LinkKind::Nick);
    QTest::mouseClick(&view, Qt::LeftButton, {}, Middle(dave));
    QTest::mouseClick(&view, Qt::MiddleButton, {}, Middle(dave));
    EXPECT_EQ(clicks.privateChats, QList<QByteArray>{"dave"});
    EXPECT_EQ(clicks.dccQuestions, QList<QByteArray>{"dave"});

    // The own nick, in any case, is no one to chat with.
    QTest::mouseClick(&view, Qt::LeftButton, {}, Middle(Find(QStringLiteral("<me> "))));
    EXPECT_EQ(clicks.privateChats.size(), 1);

    // Plain words are no links.
    Hover(Middle(Find(QStringLiteral("hi"))));
    EXPECT_FALSE(view.HighlightedLink().IsLink());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

// The line enters as raw bytes, not text. The channel at the end of the line must reach
// joinChannel as those very bytes, not re-encoded from the displayed text.
TEST_F(TchattextTest, ChannelClickSendsTheOriginalBytes) {
    Clicks clicks;
    view.SetLinkActions(Record(clicks));
    view.AddLineBytes(1, QByteArray("<b\xe9> join #caf\xe9"));
    view.FlushPendingRepaint();
    QTest::mouseClick(&view, Qt::LeftButton, {}, Middle(view.Model().WordCount() - 1));
    EXPECT_EQ(clicks.joined, QList<QByteArray>{QByteArray("#caf\xe9")});
}

TEST_F(TchattextTest, LinksAreInertWhenInactive) {
    Clicks clicks;
    view.SetLinkActions(Record(clicks));
    // With links switched off, clicking a channel word calls no action at all.
    view.SetLinksActive(false);
    view.addline(1, QStringLiteral("join #norvu now"));
    view.FlushPendingRepaint();
    QTest::mouseClick(&view, Qt::LeftButton, {}, Middle(Find(QStringLiteral("#norvu "))));
    EXPECT_TRUE(clicks.joined.isEmpty());
}

TEST_F(TchattextTest, LeavingTheViewDropsTheHighlight) {
    view.addline(1, QStringLiteral("join #norvu now"));
    view.FlushPendingRepaint();
    Hover(Middle(Find(QStringLiteral("#norvu "))));
    ASSERT_TRUE(view.HighlightedLink().IsLink());
    // A synthesized Leave event stands for the pointer exiting the widget, and it must clear the
    // highlight.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.HighlightedLink().IsLink());
}

// With a limit of 4 lines, every DropOldestLines shifts the word numbers down. The highlight and a
// drag in progress must be renumbered so they still name the same words.
TEST_F(TchattextTest, SelectionAndHighlightFollowTheirWordsWhenOldLinesGo) {
    text.SetLineLimit(4);
    for (const char* line : {"old one", "old two", "alpha beta gamma", "join #norvu now"})
        view.addline(1, QString::fromLatin1(line));
    view.FlushPendingRepaint();
    Hover(Middle(Find(QStringLiteral("#norvu "))));
    ASSERT_TRUE(view.HighlightedLink().IsLink());
    text.DropOldestLines(1);
    EXPECT_EQ(view.Model().WordText(view.HighlightedLink().firstWord), QStringLiteral("#norvu "));

    // A drag under way keeps its words.
    const int beta = Find(QStringLiteral("beta "));
    QTest::mousePress(&view, Qt::LeftButton, {}, At(beta, 1));
    QTest::mouseMove(&view, At(beta, 3));
    ASSERT_TRUE(view.Selection().Active());
    text.DropOldestLines(1);
    EXPECT_EQ(view.Model().WordText(view.Selection().startWord), QStringLiteral("beta "));
    EXPECT_EQ(view.Model().WordText(view.Selection().endWord), QStringLiteral("beta "));
    // The word is found again because its number changed after the drops. Press at 1 and move to 3
    // inside "beta " copies "et".
    QTest::mouseRelease(&view, Qt::LeftButton, {}, At(Find(QStringLiteral("beta ")), 3));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("et"));

    // Words that went take what pointed at them along.
    Hover(Middle(Find(QStringLiteral("#norvu "))));
    QTest::mousePress(&view, Qt::LeftButton, {}, At(Find(QStringLiteral("beta ")), 1));
    // After the two earlier drops, this removes the last two lines, which hold both the
    // highlighted and the pressed word. Both are cleared, and the release only ends the press.
    text.DropOldestLines(2);
    EXPECT_FALSE(view.HighlightedLink().IsLink());
    EXPECT_FALSE(view.Selection().Active());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(5, 5));
}

// A colour change keeps the word cutting, so the selection survives. A size change cuts the words
// afresh, which clears the selection and the highlight, so the later release copies nothing.
TEST_F(TchattextTest, ANewFontLetsGoOfWordsANewColourKeeps) {
    for (const char* line : {"alpha beta gamma", "join #norvu now"})
        view.addline(1, QString::fromLatin1(line));
    view.FlushPendingRepaint();
    Hover(Middle(Find(QStringLiteral("#norvu "))));
    const int beta = Find(QStringLiteral("beta "));
    QTest::mousePress(&view, Qt::LeftButton, {}, At(beta, 1));
    QTest::mouseMove(&view, At(beta, 3));
    ASSERT_TRUE(view.Selection().Active());

    ChatTheme theme = text.Theme();
    theme.origins[1].colour = Rgb(1, 2, 3);
    view.ApplyTheme(theme);
    EXPECT_EQ(view.Selection().startWord, beta);

    // Word numbers name other text once the words are cut afresh.
    theme.origins[1].size = 20;
    view.ApplyTheme(theme);
    EXPECT_FALSE(view.Selection().Active());
    EXPECT_FALSE(view.HighlightedLink().IsLink());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
}

// Only a right click in the corner clears. A right click 40 pixels from the edge, or a left click
// in the corner, leaves both words of "some text" in place. The clear hook runs once, for the
// clear.
TEST_F(TchattextTest, RightClickInTheBottomRightCornerClears) {
    int hookCalls = 0;
    view.SetClearHook([&] { ++hookCalls; });
    view.addline(0, QStringLiteral("some text"));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(view.width() - 40, view.height() - 5));
    EXPECT_EQ(view.Model().WordCount(), 2);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() - 5, view.height() - 5));
    EXPECT_EQ(view.Model().WordCount(), 2);
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(view.width() - 5, view.height() - 5));
    EXPECT_EQ(view.Model().WordCount(), 0);
    EXPECT_EQ(hookCalls, 1);
}

// Adding 2000 lines paints nothing at once. One coalesced paint must arrive within 2 seconds, and
// after a further 50 ms at most two paints have happened. The last paint shows the newest word,
// with the bar at its maximum.
TEST_F(TchattextTest, BurstOfLinesIsPaintedOnceAndNotLeftStale) {
    view.FlushPendingRepaint();
    const int before = view.PaintCount();
    for (int i = 0; i < 2000; ++i)
        view.addline(1, QStringLiteral("burst line %1").arg(i));
    EXPECT_EQ(view.PaintCount(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.PaintCount() > before; }, 2000));
    QTest::qWait(50);
    EXPECT_LE(view.PaintCount(), before + 2);
    EXPECT_EQ(view.Model().LastDrawnWord(), view.Model().WordCount() - 1);
    EXPECT_EQ(view.ScrollBar()->value(), view.ScrollBar()->maximum());
}

// After scrolling to row 20 and narrowing the view, lines wrap into more rows. The word that was
// drawn last must still sit on the last drawn row, and the bar must follow the new TopRow.
TEST_F(TchattextTest, ResizeKeepsTheBottomWord) {
    for (int i = 0; i < 80; ++i)
        view.addline(0, QStringLiteral("line %1 with a few more words on it").arg(i));
    view.FlushPendingRepaint();
    view.ScrollBar()->setValue(20);
    const int bottom = view.Model().LastDrawnWord();
    view.resize(260, 300);
    EXPECT_EQ(view.Model().LastDrawnRow(), view.Model().RowOf(bottom));
    EXPECT_EQ(view.ScrollBar()->value(), view.Model().TopRow());
}

} // namespace
} // namespace norvu

namespace norvu {
namespace {

// Exact colour match, scanning the rectangle inclusively, because QRect's right() and bottom()
// name its last pixel.
bool HasColour(const QImage& image, const QRect& rect, QColor colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Link colour and text colour come from different palette entries, so the link colour appears in
// the word's rectangle only while the word is highlighted. grab() renders the widget so its pixels
// can be checked.
TEST_F(TchattextTest, HoveredLinkIsDrawnInTheLinkColour) {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.linkColour = kMircPalette[8];
    theme.origins[1].colour = kMircPalette[0];
    view.ApplyTheme(theme);
    view.addline(1, QStringLiteral("join #norvu now"));
    view.FlushPendingRepaint();
    const int channel = Find(QStringLiteral("#norvu "));
    const QRect rect = view.Model().WordRect(channel);
    EXPECT_FALSE(HasColour(view.grab().toImage(), rect, ToQColor(kMircPalette[8])));
    Hover(Middle(channel));
    ASSERT_TRUE(view.HighlightedLink().IsLink());
    EXPECT_TRUE(HasColour(view.grab().toImage(), rect, ToQColor(kMircPalette[8])));
}

} // namespace
} // namespace norvu

namespace norvu {
namespace {

// The angle delta is vertical only; 120 units make one standard wheel notch.
void Wheel(QWidget& widget, int delta) {
    const QPointF at(10, 10);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

// One notch up moves TopRow 3 rows and stops Follow. Eight steps of 15 add up to one notch, giving
// 3 more rows. Ten notches down overshoot, the scroll clamps at the bottom, and Follow resumes.
TEST_F(TchattextTest, WheelScrollsThreeRowsPerNotch) {
    for (int i = 0; i < 60; ++i)
        view.addline(0, QStringLiteral("line %1").arg(i));
    view.FlushPendingRepaint();
    const int bottom = view.Model().TopRow();
    Wheel(view, 120);
    EXPECT_EQ(view.Model().TopRow(), bottom - 3);
    EXPECT_FALSE(view.Model().Follow());
    for (int i = 0; i < 8; ++i)
        Wheel(view, 15); // a touchpad's small steps make one notch
    EXPECT_EQ(view.Model().TopRow(), bottom - 6);
    Wheel(view, -120 * 10);
    EXPECT_EQ(view.Model().TopRow(), bottom);
    EXPECT_TRUE(view.Model().Follow());
}

} // namespace
} // namespace norvu

namespace norvu {
namespace {

TEST_F(TchattextTest, PreviewPicksTheColourUnderThePointer) {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.backColour = Rgb(10, 20, 30);
    view.ApplyTheme(theme);
    // The literal is split so that the "4" is not absorbed into the "\x03" hex escape. What
    // follows the control character is the foreground 4 and background 9 of the mIRC colour code.
    view.addline(0, QStringLiteral("\x03"
                                   "4,9picked"));
    view.FlushPendingRepaint();
    QList<qint32> picked;
    view.SetColourPickHook([&](qint32 colour) { picked << colour; });
    const QRect word = view.Model().WordRect(0);
    // A right click on empty space reports the theme's background colour. The click at the word's
    // top-right corner reports the word's background, palette entry 9.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(view.width() / 2, view.height() / 2));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(word.right(), word.top()));
    EXPECT_EQ(picked, (QList<qint32>{Rgb(10, 20, 30), kMircPalette[9]}));
}

// Whoever writes into the model reaches the view, and either may go first.
TEST(TchattextLifetime, AViewAndItsModelMayEachGoFirst) {
    // The model lives on the heap so that it can be destroyed while the second view still exists.
    auto text = std::make_unique<ChatTextModel>();
    text->addline(0, QStringLiteral("written before any view"));
    {
        // A view attached to a model that already holds lines shows those words. Showing the view
        // also gives the model the view's width.
        Tchattext first(*text);
        first.resize(300, 100);
        first.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        EXPECT_EQ(text->ViewWidth(), 300);
        text->addline(0, QStringLiteral("written by someone else"));
        EXPECT_EQ(first.Model().WordCount(), text->WordCount());
    }
    // Once the view is gone, the model holds no observer, so the following addline reaches no
    // destroyed view.
    EXPECT_EQ(text->Observer(), nullptr);
    text->addline(0, QStringLiteral("written after the view went"));

    Tchattext second(*text);
    second.resize(300, 100);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_EQ(second.Model().WordCount(), text->WordCount());
    // After its model is destroyed, the view shows no words but still accepts lines of its own:
    // "still usable" gives 2 words.
    text.reset();
    EXPECT_EQ(second.Model().WordCount(), 0);
    second.addline(0, QStringLiteral("still usable"));
    second.FlushPendingRepaint();
    EXPECT_EQ(second.Model().WordCount(), 2);
}

} // namespace
} // namespace norvu
