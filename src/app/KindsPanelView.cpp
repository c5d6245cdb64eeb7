// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KindsPanelView.h"

#include <algorithm>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The panel's parts in fixed places, as the window's own controls are: the header, the list
// and the foot, each row's controls at their place in it.
constexpr int PanelWidth = 460;
// Builds the panel from Qt widgets and keeps its list of rows in step with the data it is given.
// showRows() matches that data by kind number against m_rows, makes rows with makeRow(), fills
// them with updateRow() and records the order in m_order, which fitInto() then uses for the
// height. What the user does goes the other way, as signals carrying the kind; the panel itself
// changes no data. Qt's parent links own the widgets, while the small RowWidgets records belong to
// m_rows.
constexpr int MarginLeft = 10, MarginRight = 6, MarginTop = 8, MarginBottom = 10;
constexpr int HeaderHeight = 36;
constexpr int Spacing = 6;
constexpr int FootHeight = 30;
// makeRow() places a row's controls by hand within this height, so a change here needs one there
// too.
constexpr int RowHeight = 62;
// The list's top, and what the panel has besides its rows (the list's frame with them).
constexpr int ListTop = MarginTop + HeaderHeight + Spacing;
// 50 + 2 + 6 + 30 + 10 = 98 pixels; the 2 is the list's one-pixel frame at top and bottom.
constexpr int Chrome = ListTop + 2 + Spacing + FootHeight + MarginBottom;
// The rows shown without scrolling at least, where the window leaves room.
constexpr int LeastRowsShown = 3;

// How long a shown hint stays up, as on the window's controls.
constexpr int HintHidePauseMs = 10000;

void setHint(QWidget* control, const QString& hint) {
    control->setToolTip(hint);
    control->setToolTipDuration(HintHidePauseMs);
}

// Works on a copy, so the caller's font stays as it was. The size is in pixels because the labels'
// places are too.
QFont sized(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// One kind's row: its controls and the kind they serve.
struct KindsPanelView::RowWidgets {
    Slot kind;
    // Parent of the controls below, some through a widget in between: deleting the frame deletes
    // them all, deleting this record deletes none of them.
    QFrame* frame = nullptr;
    QLabel* preview = nullptr;
    QLabel* title = nullptr;
    QLabel* state = nullptr;
    QCheckBox* search = nullptr;
    QLineEdit* radius = nullptr;
    QPushButton* remove = nullptr;
};

KindsPanelView::KindsPanelView(QWidget* parent) : Panel(parent) {
    setObjectName(QStringLiteral("kindsPanel"));

    // The header: what the panel is, and its close button.
    m_header = new QWidget(this);
    m_title = new QLabel(tr("Iconen"), m_header);
    m_title->setFont(sized(font(), 14, true));
    m_title->setGeometry(0, 0, 380, 19);
    auto* subtitle = new QLabel(tr("Alle soorten die gezocht worden"), m_header);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    subtitle->setGeometry(0, 20, 380, 15);
    m_close = new QToolButton(m_header);
    m_close->setObjectName(QStringLiteral("kindsClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setIconSize(QSize(12, 12));
    setHint(m_close, tr("Sluiten"));

    // The list: one row per kind, scrolling once they do not fit.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("kindsList"));
    // The rows' holder takes the width of the list, and its height too while the rows need less.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_scroll->setLineWidth(1);
    QPalette edge = m_scroll->palette();
    // A plain frame is drawn in the WindowText colour, so this greys the box; the widgets inside
    // would inherit it.
    edge.setColor(QPalette::WindowText, QColor(0xb4, 0xb4, 0xb4));
    m_scroll->setPalette(edge);
    m_rowsHolder = new QWidget;
    // The rows' ink is the panel's, not the list frame's grey.
    QPalette ink = palette();
    // Sets the colour to what it already is, which marks the role as this palette's own. A role
    // not set would be taken from the list, and the rows' text would turn grey.
    ink.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    m_rowsHolder->setPalette(ink);
    m_rowsHolder->setBackgroundRole(QPalette::Base);
    m_rowsHolder->setAutoFillBackground(true);
    m_rowsLayout = new QVBoxLayout(m_rowsHolder);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // Takes up the spare height, so that a few rows stay together at the top.
    m_rowsLayout->addStretch(1);
    // The holder was made without a parent; the scroll area owns it from here.
    m_scroll->setWidget(m_rowsHolder);

    // The foot: the next kind, and why a radius was refused.
    m_foot = new QWidget(this);
    m_newIcon = new QPushButton(tr("Nieuw icoon"), m_foot);
    m_newIcon->setObjectName(QStringLiteral("kindsNewIcon"));
    m_newIcon->setDefault(true);
    m_newIcon->setGeometry(0, 2, 120, 26);
    setHint(m_newIcon,
            tr("Leer een nieuw icoon: klik hierna op een icoon op de kaart in het beeld"));
    m_message = new QLabel(m_foot);
    m_message->setObjectName(QStringLiteral("kindsMessage"));
    m_message->setWordWrap(true);
    QPalette warning = m_message->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
    m_message->setPalette(warning);
    m_message->hide();

    connect(m_newIcon, &QPushButton::clicked, this, &KindsPanelView::newIconClicked);
    connect(m_close, &QToolButton::clicked, this, &KindsPanelView::closeClicked);
    // Last, because resizeEvent() places the parts made above and needs them all to exist.
    resize(PanelWidth, 400);
}

// Deletes only the records. The widgets they point to are children of the panel and go with it.
KindsPanelView::~KindsPanelView() {
    for (auto& [number, row] : m_rows)
        delete row;
}

void KindsPanelView::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    const int inner = width() - MarginLeft - MarginRight;
    m_header->setGeometry(MarginLeft, MarginTop, inner, HeaderHeight);
    // In the header's own coordinates: at the panel's width of 460, inner is 444 and the button
    // starts at 422.
    m_close->setGeometry(inner - 22, 0, 22, 22);
    const int footTop = height() - MarginBottom - FootHeight;
    // The list takes what the header and foot leave; a panel too low for both gives it height 0,
    // not a negative one.
    m_scroll->setGeometry(MarginLeft, ListTop, inner, std::max(0, footTop - Spacing - ListTop));
    m_foot->setGeometry(MarginLeft, footTop, inner, FootHeight);
    // Starts 10 pixels right of the "Nieuw icoon" button, which is 120 wide.
    m_message->setGeometry(130, 0, inner - 130, FootHeight);
}

void KindsPanelView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // A radius being typed is dropped, not taken as the field loses the focus.
        for (auto& [number, row] : m_rows)
            row->radius->setModified(false);
        // Only after the flags are cleared: if the panel is hidden in answer, the field loses the
        // focus and sends editingFinished, which the handler in makeRow() then ignores.
        emit closeClicked();
        return;
    }
    Panel::keyPressEvent(event);
}

// Makes the controls and their connections but leaves them without values; updateRow() fills them
// in, and showRows() puts the frame in the layout and keeps the record. The handlers hold the
// kind, not the record, which may be deleted while one of them still runs.
KindsPanelView::RowWidgets* KindsPanelView::makeRow(Slot kind) {
    auto* row = new RowWidgets;
    row->kind = kind;
    row->frame = new QFrame(m_rowsHolder);
    row->frame->setObjectName(QStringLiteral("kindRow%1").arg(kind.number()));
    row->frame->setFixedHeight(RowHeight);
    row->frame->setAutoFillBackground(true);

    row->preview = new QLabel(row->frame);
    // The picture's size plus one pixel of frame on each side.
    row->preview->setGeometry(8, 6, KindPreviewSize + 2, KindPreviewSize + 2);
    row->preview->setFrameStyle(QFrame::Box | QFrame::Plain);
    row->preview->setAlignment(Qt::AlignCenter);
    QPalette edge = row->preview->palette();
    edge.setColor(QPalette::WindowText, QColor(0xa8, 0xa8, 0xa8));
    edge.setColor(QPalette::Text, QColor(0xa8, 0xa8, 0xa8));
    row->preview->setPalette(edge);

    // The name, with the state beside it.
    auto* names = new QWidget(row->frame);
    names->setGeometry(68, 8, 172, 18);
    auto* line = new QHBoxLayout(names);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    row->title = new QLabel(names);
    row->title->setFont(sized(font(), 12, true));
    line->addWidget(row->title);
    row->state = new QLabel(names);
    line->addWidget(row->state);
    // Keeps the state right beside the name, instead of spreading the two over the width.
    line->addStretch(1);

    row->search = new QCheckBox(tr("Zoeken naar dit icoon"), row->frame);
    row->search->setGeometry(68, 32, 172, 20);
    setHint(row->search, tr("Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen"));

    auto* caption = new QLabel(tr("Straal"), row->frame);
    caption->setGeometry(250, 9, 78, 15);
    caption->setForegroundRole(QPalette::PlaceholderText);
    row->radius = new QLineEdit(row->frame);
    row->radius->setGeometry(250, 27, 78, 24);
    row->radius->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setHint(row->radius, tr("De straal van de cirkels om dit icoon; 161 m is de regel. Typ een "
                            "afstand, bijvoorbeeld 161, 3,2 km of 2 mi."));
    caption->setBuddy(row->radius);

    row->remove = new QPushButton(tr("Wis icoon"), row->frame);
    // Ends at 420 of the 442 pixels within the list's frame, which leaves room at the right for
    // the scroll bar.
    row->remove->setGeometry(338, 18, 82, 26);
    setHint(row->remove, tr("Wis het icoon"));

    // clicked and not toggled: updateRow() calls setChecked(), which sends toggled but not
    // clicked, so a refresh never comes back as the user's choice.
    connect(row->search, &QCheckBox::clicked, this,
            [this, kind](bool on) { emit searchToggled(kind, on); });
    connect(row->remove, &QPushButton::clicked, this, [this, kind] { emit removeClicked(kind); });
    QLineEdit* field = row->radius;
    // Sent on Enter as well as when the focus leaves. The modified flag tells a typed text from
    // one the program set, as setText() clears it.
    connect(field, &QLineEdit::editingFinished, this, [this, kind, field] {
        if (!field->isModified())
            return;
        // Cleared before the signal, for two reasons: a second editingFinished for the same text
        // is not passed on, and a showRows() called in answer may put the accepted radius in the
        // field. Typing 200 and pressing Enter thus gives one radiusEdited.
        field->setModified(false);
        emit radiusEdited(kind, field->text());
    });
    return row;
}

// Writes all the values anew, for a fresh row and a kept one alike, so nothing of an earlier state
// stays behind.
void KindsPanelView::updateRow(RowWidgets& row, const KindsPanel::Row& shown, bool odd) {
    row.frame->setBackgroundRole(odd ? QPalette::AlternateBase : QPalette::Base);
    row.frame->setToolTip(shown.hint);
    row.preview->setPixmap(QPixmap::fromImage(shown.preview));
    row.title->setText(shown.title);
    row.state->setText(shown.state);
    // An unreadable kind's state in bold red, an empty slot's in grey. The row's labels take
    // the list's text colour (its background is Base): both roles are set.
    const QColor ink = shown.unreadable ? QColor(0xb0, 0x10, 0x10) : QColor(0x80, 0x80, 0x80);
    QPalette palette = row.state->palette();
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Text, ink);
    row.state->setPalette(palette);
    row.state->setFont(sized(font(), 11, shown.unreadable));
    row.search->setChecked(shown.searched);
    // Both conditions count: a field that only has the focus is still refreshed, and so is one
    // whose text has been handed over already.
    if (!(row.radius->hasFocus() && row.radius->isModified()))
        row.radius->setText(shown.radius);
    row.remove->setEnabled(shown.removable);
}

// Expects each kind number once, as m_rows holds one record per number. Rows still wanted move
// from m_rows to `kept`, so what remains in m_rows is what has gone. With 1, 2 and 3 shown and 1,
// 3 and 4 given, 1 and 3 move over, 4 is made and 2 is left to be removed.
void KindsPanelView::showRows(const QList<KindsPanel::Row>& rows) {
    std::map<int, RowWidgets*> kept;
    QList<Slot> order;
    for (const KindsPanel::Row& shown : rows) {
        const auto found = m_rows.find(shown.kind.number());
        RowWidgets* row = nullptr;
        if (found != m_rows.end()) {
            row = found->second;
            m_rows.erase(found);
        } else {
            row = makeRow(shown.kind);
        }
        kept[shown.kind.number()] = row;
        order.append(shown.kind);
        // The size already counts this row: the first gives 1 and the plain background, the second
        // 2 and the alternate one.
        updateRow(*row, shown, order.size() % 2 == 0);
    }
    // A kind gone: its row may be the one whose button is being handled.
    for (auto& [number, row] : m_rows) {
        // Hidden at once, deleted only when control is back in the event loop: the button's click
        // may have led here and still be running.
        row->frame->hide();
        row->frame->deleteLater();
        delete row;
    }
    // Until this assignment m_rows still points to the records just deleted, so nothing may look a
    // row up before it.
    m_rows = kept;
    m_order = order;
    // In order, above the stretch at the end.
    for (int i = 0; i < m_order.size(); ++i) {
        // Present for every kind in m_order, since the loop above filled both together; a missing
        // number would give a null record here.
        QFrame* frame = m_rows[m_order[i].number()]->frame;
        // Taken out and put back at its index, so a kept row moves when the order has changed. For
        // a new frame the removal does nothing.
        m_rowsLayout->removeWidget(frame);
        m_rowsLayout->insertWidget(i, frame);
        frame->show();
    }
}

void KindsPanelView::showMessage(const QString& text) {
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

// Uses the order last set by showRows(), so it has to be called again when the number of rows
// changes. The minimum wins over `room`: ten rows want 98 + 620 = 718 and need at least 98 + 186 =
// 284, so a room of 500 gives 500 and one of 200 gives 284. An empty list gets the height of one
// row.
void KindsPanelView::fitInto(int top, int room) {
    const int rows = std::max<int>(1, int(m_order.size()));
    const int wanted = Chrome + rows * RowHeight;
    const int least = Chrome + std::min(rows, LeastRowsShown) * RowHeight;
    setGeometry(x(), top, PanelWidth, std::max(std::min(wanted, room), least));
}

QList<Slot> KindsPanelView::kindsShown() const {
    return m_order;
}

// Looks up with find(), as operator[] would add an empty record for an unknown kind. The widget
// lasts until a showRows() without its kind, so the pointer should not be kept beyond that.
QWidget* KindsPanelView::rowOf(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->frame : nullptr;
}

QCheckBox* KindsPanelView::searchBox(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->search : nullptr;
}

// A kind just dropped is no longer found here, although its button lives on until the event loop
// deletes it.
QPushButton* KindsPanelView::removeButton(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->remove : nullptr;
}

QLineEdit* KindsPanelView::radiusField(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->radius : nullptr;
}

// updateRow() sets the label's text, colour and font, so a change made through this pointer lasts
// only until the next showRows().
QLabel* KindsPanelView::stateLabel(Slot kind) const {
    const auto found = m_rows.find(kind.number());
    return found != m_rows.end() ? found->second->state : nullptr;
}
